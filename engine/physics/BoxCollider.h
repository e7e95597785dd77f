#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// An axis-aligned box in the object's frame.
class BoxCollider : public Collider {
 public:
  Vec3 Size() const { return size_; }
  // Refused with a message for a negative size.
  void SetSize(Vec3 size);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale, bool onBody) const override;

 private:
  Vec3 size_ = Vec3::One();
};

}  // namespace engine
