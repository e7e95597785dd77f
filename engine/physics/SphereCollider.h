#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; its radius follows the largest of the object's scale components.
class SphereCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  // Refused with a message for a negative radius.
  void SetRadius(float radius);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale, bool onBody) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
