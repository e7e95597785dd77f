#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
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
  Rigidbody* AttachedRigidbody() const { return body_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The shape in the collider's own frame for an object of world scale `scale`; `onBody` when it moves
  // with a rigid body.
  virtual std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale, bool onBody) const = 0;
  // Subclasses call this when a shape parameter changes.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  btCollisionShape* Shape();
  void BuildShape();

  uint32_t serial_;  // identifies the collider in contact pairs
  PhysicsWorld* world_ = nullptr;
  Rigidbody* body_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  // A collider that is not part of a body's shape (static, or a trigger riding on a body) is its own object.
  std::unique_ptr<btCollisionObject> object_;
  // The pose of the shape in the owning body's object frame (unscaled), for body colliders and triggers.
  Vec3 localPosition_;
  Quat localRotation_;
  // The parent, pose and scale of a static collider's object when last placed.
  const Transform* syncedParent_ = nullptr;
  Vec3 syncedPosition_;
  Quat syncedRotation_;
  Vec3 syncedScale_;

  bool trigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0;
  Vec3 center_;
};

}  // namespace engine
