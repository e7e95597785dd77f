#include "engine/physics/BodyRecord.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ParentFrames.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderRecord.h"
#include "engine/physics/JointRecord.h"
#include "engine/physics/LayerDispatcher.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bt::ToBt;
using bt::ToQuat;
using bt::ToVec3;

namespace {
// Bullet damps by (1 − d)^h per step; the game's drag slows by (1 − drag·h), h being the physics step.
btScalar BulletDamping(float drag) {
  const double h = Clock::kFixedDeltaTime;
  const double keep = std::max(0.0, 1.0 - static_cast<double>(drag) * h);
  return static_cast<btScalar>(1.0 - std::pow(keep, 1.0 / h));
}

// The swept sphere of continuous collision, as shares of half the body's thinnest side.
constexpr float kContinuousThreshold = 0.5f;
constexpr float kContinuousSweptRadius = 0.8f;
}  // namespace

BodyRecord::BodyRecord(Rigidbody& owner)
    : owner_(owner),
      body_(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, nullptr, btVector3(1, 1, 1))) {
  body_.setUserPointer(this);
  body_.setUserIndex(kTag);
  body_.setUserIndex2(0);  // linked to no body by a joint yet (DynamicsWorld::MayBeLinked)
  body_.setSleepingThresholds(owner.SleepThreshold(), owner.SleepThreshold());
  ApplyDamping();
  // Room for the colliders and joints of a typical body, so that shapes rebuilt and joints reconnected
  // during play grow nothing.
  colliders_.reserve(kTypicalParts);
  children_.reserve(kTypicalParts);
  parts_.reserve(kTypicalParts);
  joints_.reserve(kTypicalJoints);
}

BodyRecord::~BodyRecord() = default;

// ---- Membership ----

void BodyRecord::Join(PhysicsWorld& world, btDiscreteDynamicsWorld& dynamics, btCollisionShape& emptyShape) {
  world_ = &world;
  dynamics_ = &dynamics;
  emptyShape_ = &emptyShape;
  shapeDirty_ = true;
}

void BodyRecord::Leave() {
  DisconnectJoints();
  if (body_.isInWorld()) dynamics_->removeRigidBody(&body_);
  world_ = nullptr;
  movePosition_.reset();
  moveRotation_.reset();
  moving_ = false;
}

void BodyRecord::ForgetColliders() {
  colliders_.clear();
  children_.clear();
}

// ---- Shape ----

void BodyRecord::AddCollider(ColliderRecord& collider) {
  colliders_.push_back(&collider);
  ShapeChanged();
}

void BodyRecord::RemoveCollider(ColliderRecord& collider) {
  if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) return;
  std::erase(colliders_, &collider);
  ShapeChanged();
  // The body's shape still points at this collider's shape until it is rebuilt.
  std::erase(children_, &collider);
  if (body_.isInWorld()) dynamics_->removeRigidBody(&body_);
  DisconnectJoints();
}

void BodyRecord::FrictionChanged(const ColliderRecord& collider) {
  if (!children_.empty() && children_[0] == &collider) body_.setFriction(collider.Owner().Friction());
}

void BodyRecord::BouncinessChanged(const ColliderRecord& collider) {
  if (!children_.empty() && children_[0] == &collider) body_.setRestitution(collider.Owner().Bounciness());
}

void BodyRecord::ShapeChanged() {
  shapeDirty_ = true;
  if (world_) world_->FlushNeeded();
}

void BodyRecord::Rebuild() {
  DisconnectJoints();
  if (body_.isInWorld()) dynamics_->removeRigidBody(&body_);

  std::vector<Part>& parts = parts_;
  parts.clear();
  children_.clear();
  btScalar totalVolume = 0;
  Vec3 weighted;
  for (ColliderRecord* c : colliders_) {
    btCollisionShape* shape = c->Shape();
    if (!shape) continue;
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 e = hi - lo;
    const btScalar volume = std::max(e.x() * e.y() * e.z(), btScalar(1e-9));
    parts.push_back({c, shape, volume});
    children_.push_back(c);
    totalVolume += volume;
    weighted += c->LocalPosition() * volume;
  }
  centerOfMass_ = parts.empty() ? Vec3::Zero() : weighted / totalVolume;

  compound_.reset();
  if (parts.empty()) {
    body_.setCollisionShape(emptyShape_);
    inertia_ = Vec3::One();
  } else if (parts.size() == 1 && parts[0].collider->LocalRotation() == Quat::Identity()) {
    body_.setCollisionShape(parts[0].shape);
    btVector3 unit;
    parts[0].shape->calculateLocalInertia(1, unit);
    inertia_ = ToVec3(unit);
  } else {
    compound_ = std::make_unique<btCompoundShape>(false, static_cast<int>(parts.size()));
    // Each part's share of the mass follows its volume; its inertia moves to the centre of mass.
    btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const Part& p : parts) {
      const Vec3 offset = p.collider->LocalPosition() - centerOfMass_;
      const btTransform local(ToBt(p.collider->LocalRotation()), ToBt(offset));
      compound_->addChildShape(local, p.shape);
      const btScalar share = p.volume / totalVolume;
      btVector3 unit;
      p.shape->calculateLocalInertia(share, unit);
      const btMatrix3x3& r = local.getBasis();
      sum += r.scaled(unit) * r.transpose();
      const btVector3 d = local.getOrigin();
      const btScalar d2 = d.length2();
      sum +=
          btMatrix3x3(d2 - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), d2 - d.y() * d.y(),
                      -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(), d2 - d.z() * d.z()) *
          share;
    }
    inertia_ = {sum[0][0], sum[1][1], sum[2][2]};
    body_.setCollisionShape(compound_.get());
  }

  ApplyMassProperties();
  ApplyDamping();
  ApplyContinuousCollision();
  if (!parts.empty()) {
    body_.setFriction(parts[0].collider->Owner().Friction());
    body_.setRestitution(parts[0].collider->Owner().Bounciness());
  }
  const Transform& t = owner_.GetTransform();
  const Vec3 position = t.Position();
  const Quat rotation = t.Rotation();
  const btTransform pose(ToBt(rotation), ToBt(position + rotation * centerOfMass_));
  body_.setWorldTransform(pose);
  body_.setInterpolationWorldTransform(pose);
  syncedPosition_ = position;
  syncedRotation_ = rotation;
  dynamics_->addRigidBody(&body_, 1, -1);
  ApplyGravityFlag();
  shapeDirty_ = false;
}

// ---- Joints ----

void BodyRecord::RemoveJoint(JointRecord& joint) {
  std::erase(joints_, &joint);
}

void BodyRecord::DisconnectJoints() {
  // Each disconnect takes the joint off this list, so the front is the next one, in the list's order.
  while (!joints_.empty()) joints_.front()->Disconnect();
}

void BodyRecord::DriveLimitChanged() {
  for (JointRecord* j : joints_)
    if (j->Body() == this) j->DriveLimitChanged();
}

// ---- Settings ----

void BodyRecord::ApplyMassProperties() {
  if (owner_.IsKinematic()) {
    body_.setMassProps(0, btVector3(0, 0, 0));
    // Bullet takes a massless body for a static one; a kinematic body must stay among the moving ones.
    body_.setCollisionFlags(body_.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  } else {
    body_.setMassProps(owner_.Mass(), ToBt(inertia_ * owner_.Mass()));
  }
  body_.updateInertiaTensor();
}

void BodyRecord::ApplyDamping() {
  body_.setDamping(BulletDamping(owner_.Drag()), BulletDamping(owner_.AngularDrag()));
}

void BodyRecord::ApplyContinuousCollision() {
  // The swept sphere fits inside the body (a little smaller than its thinnest side), so that where the
  // sweep stops the body itself touches and the next step finds the contact.
  const bool continuous = owner_.ContinuousCollision();
  btScalar inner = 0;
  if (continuous && body_.getCollisionShape()) {
    btVector3 lo, hi;
    body_.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = hi - lo;
    inner = extent[extent.minAxis()] / 2;
  }
  body_.setCcdMotionThreshold(continuous ? inner * kContinuousThreshold : 0);
  body_.setCcdSweptSphereRadius(continuous ? inner * kContinuousSweptRadius : 0);
}

void BodyRecord::ApplyGravityFlag() {
  int flags = body_.getFlags();
  if (owner_.UseGravity()) {
    body_.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    if (world_) body_.setGravity(dynamics_->getGravity());
  } else {
    body_.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    body_.setGravity(btVector3(0, 0, 0));
  }
}

void BodyRecord::ApplyKinematic() {
  const bool kinematic = owner_.IsKinematic();
  int flags = body_.getCollisionFlags();
  body_.setCollisionFlags(kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                                    : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  ApplyMassProperties();
  if (kinematic) {
    body_.setLinearVelocity(btVector3(0, 0, 0));
    body_.setAngularVelocity(btVector3(0, 0, 0));
    body_.setInterpolationWorldTransform(body_.getWorldTransform());
    body_.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body_.forceActivationState(ACTIVE_TAG);
    body_.activate(true);
  }
}

// ---- Pose ----

Vec3 BodyRecord::ObjectPositionFromBody() const {
  const btTransform& t = body_.getWorldTransform();
  return ToVec3(t.getOrigin()) - ToQuat(t.getRotation()) * centerOfMass_;
}

// ---- Stepping ----

void BodyRecord::SyncFromObject(ParentFrames& frames) {
  LayerDispatcher::DescribeBody(body_, owner_.GetGameObject().Layer(), owner_.IsKinematic());
  const Transform& t = owner_.GetTransform();
  const auto [p, q] = t.WorldIn(frames.Of(t));
  if (p == syncedPosition_ && bt::SameRotation(q, syncedRotation_)) return;
  // The object was moved by hand: the body jumps there, keeping its velocity.
  const btTransform pose(ToBt(q), ToBt(p + q * centerOfMass_));
  body_.setWorldTransform(pose);
  body_.setInterpolationWorldTransform(pose);
  syncedPosition_ = p;
  syncedRotation_ = q;
  owner_.WakeUp();
  dynamics_->updateSingleAabb(&body_);
}

void BodyRecord::ApplyMove(float dt) {
  if (!movePosition_ && !moveRotation_) return;
  const btTransform& pose = body_.getWorldTransform();
  const Quat rotation = moveRotation_.value_or(ToQuat(pose.getRotation()));
  const Vec3 position = movePosition_.value_or(ObjectPositionFromBody());
  const Vec3 center = position + rotation * centerOfMass_;
  movePosition_.reset();
  moveRotation_.reset();
  if (owner_.IsKinematic()) {
    // Bullet derives the kinematic body's velocity from this pose and the last one.
    body_.setWorldTransform(ToBt(center, rotation));
    return;
  }
  // A dynamic body gets the velocity that takes it there in one step; after the step it keeps what it
  // had plus whatever the solver added.
  velocityBeforeMove_ = ToVec3(body_.getLinearVelocity());
  angularVelocityBeforeMove_ = ToVec3(body_.getAngularVelocity());
  moveVelocity_ = (center - ToVec3(body_.getCenterOfMassPosition())) / dt;
  moveAngularVelocity_ = ToVec3(bt::RotationVector(ToBt(rotation) * pose.getRotation().inverse())) / dt;
  body_.setLinearVelocity(ToBt(moveVelocity_));
  body_.setAngularVelocity(ToBt(moveAngularVelocity_));
  body_.setDamping(0, 0);  // drag must not keep the move short; restored after the step
  moving_ = true;
  owner_.WakeUp();
}

void BodyRecord::RecordStepStart() {
  stepStartVelocity_ = ToVec3(body_.getLinearVelocity());
  stepStartAngularVelocity_ = ToVec3(body_.getAngularVelocity());
}

void BodyRecord::WriteBack(ParentFrames& frames) {
  if (moving_) {
    body_.setLinearVelocity(ToBt(velocityBeforeMove_ + ToVec3(body_.getLinearVelocity()) - moveVelocity_));
    body_.setAngularVelocity(
        ToBt(angularVelocityBeforeMove_ + ToVec3(body_.getAngularVelocity()) - moveAngularVelocity_));
    ApplyDamping();
    moving_ = false;
  } else if (!body_.isActive() || (owner_.IsKinematic() && body_.getLinearVelocity().isZero() &&
                                   body_.getAngularVelocity().isZero())) {
    return;
  }
  Transform& t = owner_.GetTransform();
  const Transform::Placement placed =
      t.PlaceIn(frames.Of(t), ObjectPositionFromBody(), ToQuat(body_.getWorldTransform().getRotation()));
  frames.Placed(t);
  syncedPosition_ = placed.position;
  syncedRotation_ = placed.rotation;
}

Vec3 BodyRecord::StepStartVelocity(Vec3 point) const {
  const Vec3 arm = point - ToVec3(body_.getCenterOfMassPosition());
  return stepStartVelocity_ + Vec3::Cross(stepStartAngularVelocity_, arm);
}

}  // namespace engine
