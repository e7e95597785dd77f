#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderRecord.h"

class btCollisionShape;

namespace engine {

class Rigidbody;

// A shape that collides, or a trigger that reports what enters it. It belongs to the nearest rigid body
// up its hierarchy, or is static. Sizes and the centre are in the object's frame and follow its scale.
// A collider takes part while its object is active and it is enabled; a disabled one is found by nothing.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);
  float Friction() const { return friction_; }
  void SetFriction(float friction);
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 center);

  // The rigid body this collider belongs to, null when it is static or out of the world.
  Rigidbody* AttachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The shape in the collider's own frame for an object of world scale `scale`; `onBody` when it moves
  // with a rigid body.
  virtual std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale, bool onBody) const = 0;
  // Subclasses call this when a shape parameter changes.
  void ShapeChanged();

 private:
  // The collider's physics state (its shape, its body, its own Bullet object) is its record's
  // (ColliderRecord.h), which also makes the shape through CreateShape.
  friend class ColliderRecord;

  ColliderRecord record_{*this};
  bool trigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0;
  Vec3 center_;
};

}  // namespace engine
