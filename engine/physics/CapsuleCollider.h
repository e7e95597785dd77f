#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one of the object's axes (0 = x, 1 = y, 2 = z); the height includes both caps.
class CapsuleCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  int Direction() const { return direction_; }
  // Refused with a message for an axis other than 0, 1 or 2.
  void SetDirection(int axis);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale, bool onBody) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace engine
