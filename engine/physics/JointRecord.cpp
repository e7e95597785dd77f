/*
 * Carries a joint between two states, unconnected and connected, by building a Bullet constraint
 * inside the record and tearing it down again. Join must come before Connect, which uses the
 * dynamics world stored there. PhysicsWorld::Flush calls TryConnect on unconnected joints, and
 * Disconnect reverses Connect.
 */
#include "engine/physics/JointRecord.h"

#include <btBulletDynamicsCommon.h>

#include <new>

#include "engine/physics/BodyRecord.h"
#include "engine/physics/Joint.h"
#include "engine/physics/JointConstraint.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

JointRecord::JointRecord(Joint& owner) : owner_(owner) {}

JointRecord::~JointRecord() {
  if (constraint_) constraint_->~JointConstraint();
}

void JointRecord::Join(PhysicsWorld& world, btDiscreteDynamicsWorld& dynamics) {
  world_ = &world;
  dynamics_ = &dynamics;
}

void JointRecord::Leave() {
  // Must run while world_ is still set, since Disconnect tells the world that a flush is needed.
  Disconnect();
  world_ = nullptr;
}

bool JointRecord::TryConnect() {
  return owner_.TryConnect();
}

void JointRecord::DriveLimitChanged() {
  owner_.SettingsChanged();
}

void JointRecord::Connect(BodyRecord& body, BodyRecord* other, const JointSettings& settings, bool collide) {
  static_assert(sizeof(JointConstraint) <= kConstraintSize && alignof(JointConstraint) <= 16);
  // Placement new reuses the record's buffer, so an earlier constraint must have been ended by
  // Disconnect first.
  constraint_ = other ? new (constraintStorage_) JointConstraint(body.Body(), other->Body(), settings)
                      : new (constraintStorage_) JointConstraint(body.Body(), settings);
  // Bullet's flag means "disable collisions between the linked bodies", hence the inversion.
  dynamics_->addConstraint(constraint_, !collide);
  if (!collide && other && body.Body().getBroadphaseHandle())
    // Contacts found before the joint existed would linger; the pair is found afresh without them.
    dynamics_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
        body.Body().getBroadphaseHandle(), dynamics_->getDispatcher());
  body_ = &body;
  connected_ = other;
  body.AddJoint(*this);
  if (other) other->AddJoint(*this);
  body.Owner().WakeUp();
  if (other) other->Owner().WakeUp();
}

void JointRecord::Disconnect() {
  // Called too when the joint's settings change, which may let an unconnected joint connect.
  if (world_) world_->FlushNeeded();
  if (!constraint_) return;
  // The dynamics world holds a pointer to the constraint, so it lets go before the destructor
  // runs.
  dynamics_->removeConstraint(constraint_);
  constraint_->~JointConstraint();
  constraint_ = nullptr;
  body_->RemoveJoint(*this);
  body_->Owner().WakeUp();
  if (connected_) {
    connected_->RemoveJoint(*this);
    connected_->Owner().WakeUp();
  }
  body_ = connected_ = nullptr;
}

void JointRecord::Reconfigure(JointSettings settings) {
  // Overwrites the limit in the by-value copy only; body_ is dereferenced, so the joint must be
  // connected.
  settings.driveSpeedLimit = body_->Owner().MaxAngularVelocity();
  constraint_->SetSettings(settings);
  body_->Owner().WakeUp();
  if (connected_) connected_->Owner().WakeUp();
}

}  // namespace engine
