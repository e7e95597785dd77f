#pragma once

#include <cstddef>

class btDiscreteDynamicsWorld;

namespace engine {

class BodyRecord;
class Joint;
class JointConstraint;
class PhysicsWorld;
struct JointSettings;

// The physics world's record of one joint: the Bullet constraint while the joint is connected, and the
// records of the two bodies it is built on, which list the joint so that a body that rebuilds its shape or
// leaves the world disconnects it. The joint holds its record in place, like a collider (ColliderRecord.h);
// only the physics layer uses it.
class JointRecord {
 public:
  explicit JointRecord(Joint& owner);
  ~JointRecord();
  JointRecord(const JointRecord&) = delete;
  JointRecord& operator=(const JointRecord&) = delete;

  PhysicsWorld* World() const { return world_; }
  void Join(PhysicsWorld& world, btDiscreteDynamicsWorld& dynamics);
  void Leave();

  bool Connected() const { return constraint_ != nullptr; }
  JointConstraint* Constraint() const { return constraint_; }
  // The body on the joint's own object, while connected.
  BodyRecord* Body() const { return body_; }
  // Connects when the joint's bodies are ready (the joint decides, and frames itself).
  bool TryConnect();
  // Builds the constraint between `body` and `other` (the world when null); unless `collide`, the two stop
  // colliding.
  void Connect(BodyRecord& body, BodyRecord* other, const JointSettings& settings, bool collide);
  void Disconnect();
  // Hands new motions, limits or drives to the constraint, with the drives limited to the body's maximum
  // angular velocity.
  void Reconfigure(JointSettings settings);
  // The body's maximum angular velocity changed.
  void DriveLimitChanged();

 private:
  Joint& owner_;
  PhysicsWorld* world_ = nullptr;
  btDiscreteDynamicsWorld* dynamics_ = nullptr;
  // The constraint lives in the record itself, so that connecting a joint in play takes no heap memory;
  // its size and alignment are checked where its type is known.
  static constexpr size_t kConstraintSize = 1024;
  alignas(16) std::byte constraintStorage_[kConstraintSize];
  JointConstraint* constraint_ = nullptr;  // in constraintStorage_ while connected
  BodyRecord* body_ = nullptr;             // the bodies the constraint is built on, while connected
  BodyRecord* connected_ = nullptr;
};

}  // namespace engine
