#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"

class btCollisionObject;
class btCollisionShape;
class btCollisionWorld;

namespace engine {

class BodyRecord;
class Collider;
class PhysicsWorld;
class Transform;

// The physics world's record of one collider: its shape, the body it belongs to, and its own Bullet object
// when it is not part of a body's shape (a static collider, or a trigger riding on a body). A solid
// collider on a body hands its shape to the body's record, which builds the body from it. The collider
// holds its record in place (colliders are made during play, and a record costs no allocation that way), so
// this header names Bullet's types without including them; only the physics layer uses the record.
class ColliderRecord {
 public:
  explicit ColliderRecord(Collider& owner);
  ~ColliderRecord();
  ColliderRecord(const ColliderRecord&) = delete;
  ColliderRecord& operator=(const ColliderRecord&) = delete;

  static ColliderRecord& Of(Collider& collider);
  static const ColliderRecord& Of(const Collider& collider);
  // The record of the collider a Bullet object was made for, or null for any other object.
  static ColliderRecord* Of(const btCollisionObject* object);

  Collider& Owner() const { return owner_; }
  // Identifies the collider in contact pairs; colliders made earlier have smaller serials.
  uint32_t Serial() const { return serial_; }
  PhysicsWorld* World() const { return world_; }
  // The body it belongs to, null when it is static or out of the world.
  BodyRecord* Body() const { return body_; }

  void Join(PhysicsWorld& world, btCollisionWorld& collisionWorld);
  void Leave() { world_ = nullptr; }
  // Takes part as `owner`'s (with a fresh shape): in its shape when solid, else as a trigger riding on it;
  // with no owner, as a static collider.
  void Attach(BodyRecord* owner);
  void Detach();
  // Joins the world afresh (to find its body again) after a change the shape or the owner depends on.
  void Reattach();
  void ShapeChanged();
  // Brings its own Bullet object, if it has one, to its place after the step; false when it must be
  // attached afresh (its object was put under another parent or scaled).
  // Describes the object for the pair rules on the way (LayerDispatcher).
  bool Follow();

  // The shape in the collider's own frame, made on first use; null when the collider has none.
  btCollisionShape* Shape();
  // The shape's pose in the owning body's object frame (unscaled), for body colliders and triggers.
  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }

  void FrictionChanged();
  void BouncinessChanged();

 private:
  static constexpr int kTag = 2;  // marks a collider's own Bullet object (BodyRecord's use 1)

  bool PlaceOwnObject();

  Collider& owner_;
  uint32_t serial_;
  PhysicsWorld* world_ = nullptr;
  btCollisionWorld* collisionWorld_ = nullptr;
  BodyRecord* body_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;
  Vec3 localPosition_;
  Quat localRotation_;
  // The parent, pose and scale of a static collider's object when last placed.
  const Transform* syncedParent_ = nullptr;
  Vec3 syncedPosition_;
  Quat syncedRotation_;
  Vec3 syncedScale_;
};

}  // namespace engine
