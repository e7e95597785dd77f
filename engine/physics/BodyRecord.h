#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class ColliderRecord;
class ParentFrames;
class JointRecord;
class PhysicsWorld;

// The physics world's record of one rigid body (engine-internal): the Bullet body and its shape, the
// colliders that make up the shape, the joints on the body, and the poses and velocities each step compares
// and restores. The rules about that state live here: how the body is made, when its shape is rebuilt (a
// collider joined or left it), how the kinematic flag and the settings reach Bullet, how the body joins and
// leaves the world, and how a Bullet object leads back to the body and to the collider behind each of its
// shape's children. The Rigidbody keeps the settings game code sets; the record applies them.
class BodyRecord {
 public:
  // Allocated as Bullet allocates the body it holds.
  BT_DECLARE_ALIGNED_ALLOCATOR();

  explicit BodyRecord(Rigidbody& owner);
  ~BodyRecord();
  BodyRecord(const BodyRecord&) = delete;
  BodyRecord& operator=(const BodyRecord&) = delete;

  static BodyRecord& Of(const Rigidbody& body) { return *body.record_; }
  // The record of the body a Bullet object was made for, or null for any other object.
  static BodyRecord* Of(const btCollisionObject* object) {
    return object->getUserIndex() == kTag ? static_cast<BodyRecord*>(object->getUserPointer()) : nullptr;
  }
  // The most the solver may turn the body per second: its maximum angular velocity, or no limit during a
  // move (the move's velocity must be reached in one step).
  static btScalar AngularSpeedCap(const btRigidBody& body) {
    const auto* record = static_cast<const BodyRecord*>(body.getUserPointer());
    return record->moving_ ? SIMD_INFINITY : record->owner_.MaxAngularVelocity();
  }

  Rigidbody& Owner() const { return owner_; }
  btRigidBody& Body() { return body_; }

  // ---- Membership ----
  PhysicsWorld* World() const { return world_; }
  // The Bullet body is placed: in the world with its shape built, so that its pose is the body's pose.
  bool Placed() const { return world_ && !shapeDirty_; }
  // The shape is built before the body's next step or query.
  void Join(PhysicsWorld& world, btDiscreteDynamicsWorld& dynamics, btCollisionShape& emptyShape);
  // Out of the Bullet world, its joints disconnected and any move dropped; the colliders still listed are
  // for the world to hand on (ForgetColliders afterwards).
  void Leave();
  void ForgetColliders();

  // ---- Shape ----
  bool ShapeDirty() const { return shapeDirty_; }
  // A solid collider joins the body's shape, or leaves it; either rebuilds the shape before the next step.
  void AddCollider(ColliderRecord& collider);
  void RemoveCollider(ColliderRecord& collider);
  // Disconnects the joints (they reconnect to the new frame) and rebuilds the shape from the colliders.
  void Rebuild();
  // The collider behind a child of the body's shape (the first for an index out of range), null for none.
  ColliderRecord* ColliderAt(int child) const {
    if (children_.empty()) return nullptr;
    if (child < 0 || child >= static_cast<int>(children_.size())) return children_[0];
    return children_[child];
  }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // The body's material is its first child's.
  void FrictionChanged(const ColliderRecord& collider);
  void BouncinessChanged(const ColliderRecord& collider);

  // ---- Joints ----
  void AddJoint(JointRecord& joint) { joints_.push_back(&joint); }
  void RemoveJoint(JointRecord& joint);
  void DisconnectJoints();
  // The maximum angular velocity limits the drives of the joints on this body's object.
  void DriveLimitChanged();

  // ---- Settings ----
  void ApplyMassProperties();
  void ApplyDamping();
  void ApplyContinuousCollision();
  void ApplyGravityFlag();
  void ApplyKinematic();

  // ---- Pose ----
  // In the object's frame, unscaled.
  Vec3 CenterOfMass() const { return centerOfMass_; }
  Vec3 ObjectPositionFromBody() const;

  // ---- Stepping ----
  // Brings the Bullet body to its object's pose when the object was moved by hand, and describes it for the
  // pair rules (LayerDispatcher). Both passes over the bodies share their objects' parents' frames through
  // `frames`.
  void SyncFromObject(ParentFrames& frames);
  void MovePosition(Vec3 position) { movePosition_ = position; }
  void MoveRotation(Quat rotation) { moveRotation_ = rotation; }
  void ApplyMove(float dt);
  void RecordStepStart();
  // Writes the stepped pose to the object (and ends a dynamic move).
  void WriteBack(ParentFrames& frames);
  // The velocity of a world point on the body at the start of the last step.
  Vec3 StepStartVelocity(Vec3 point) const;

 private:
  static constexpr int kTag = 1;  // marks a body's Bullet object (ColliderRecord's use 2)
  static constexpr size_t kTypicalParts = 4;
  static constexpr size_t kTypicalJoints = 16;

  // The shape is to be rebuilt before the next step or query.
  void ShapeChanged();

  // A collider with a shape as Rebuild weighs it.
  struct Part {
    ColliderRecord* collider;
    btCollisionShape* shape;
    btScalar volume;
  };

  Rigidbody& owner_;
  btRigidBody body_;
  std::unique_ptr<btCompoundShape> compound_;
  PhysicsWorld* world_ = nullptr;
  btDiscreteDynamicsWorld* dynamics_ = nullptr;
  btCollisionShape* emptyShape_ = nullptr;
  std::vector<ColliderRecord*> colliders_;  // solid colliders attached to the body
  std::vector<ColliderRecord*> children_;   // those with a shape, in the order of the body's shape children
  std::vector<JointRecord*> joints_;        // joints that use this body, on either side
  std::vector<Part> parts_;                 // Rebuild's scratch list
  Vec3 centerOfMass_;
  Vec3 inertia_ = Vec3::One();
  bool shapeDirty_ = true;

  // The object's pose as last written or read by the world: a different pose means the object was moved.
  Vec3 syncedPosition_;
  Quat syncedRotation_;
  std::optional<Vec3> movePosition_;
  std::optional<Quat> moveRotation_;
  // A dynamic move in progress: the velocities the body had and the ones set to reach the target.
  Vec3 velocityBeforeMove_, angularVelocityBeforeMove_;
  Vec3 moveVelocity_, moveAngularVelocity_;
  bool moving_ = false;
  // The velocities at the start of the last step, for the speed at which contacts began.
  Vec3 stepStartVelocity_, stepStartAngularVelocity_;
};

}  // namespace engine
