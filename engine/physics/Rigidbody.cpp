#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bt::ToBt;
using bt::ToQuat;
using bt::ToVec3;

namespace {

constexpr Log kLog("Rigidbody");

// Bullet damps by (1 − d)^h per step; the game's drag slows by (1 − drag·h), h being the physics step.
btScalar BulletDamping(float drag) {
  const double h = Clock::kFixedDeltaTime;
  const double keep = std::max(0.0, 1.0 - static_cast<double>(drag) * h);
  return static_cast<btScalar>(1.0 - std::pow(keep, 1.0 / h));
}

bool ValidNumber(float v) {
  return std::isfinite(v) && v >= 0;
}

void Refuse(const Rigidbody& body, const char* what, float value) {
  kLog.Warning("Rigidbody on \"%s\": %s %g refused", body.GetGameObject().Name().c_str(), what,
               static_cast<double>(value));
}
}  // namespace

Rigidbody::Rigidbody() {
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, nullptr, btVector3(1, 1, 1));
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  body_->setUserIndex(1);
  body_->setSleepingThresholds(0.1f, 0.1f);
  ApplyDamping();
}

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
  PhysicsWorld::Current().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
  if (!std::isfinite(mass) || mass <= 0) return Refuse(*this, "mass", mass);
  mass_ = mass;
  ApplyMassProperties();
}

void Rigidbody::SetDrag(float drag) {
  if (!ValidNumber(drag)) return Refuse(*this, "drag", drag);
  drag_ = drag;
  ApplyDamping();
}

void Rigidbody::SetAngularDrag(float drag) {
  if (!ValidNumber(drag)) return Refuse(*this, "angular drag", drag);
  angularDrag_ = drag;
  ApplyDamping();
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
  if (!ValidNumber(radiansPerSecond) && !std::isinf(radiansPerSecond))
    return Refuse(*this, "maximum angular velocity", radiansPerSecond);
  maxAngularVelocity_ = radiansPerSecond;
  for (Joint* j : joints_)
    if (j->body_ == this) j->SettingsChanged();
}

void Rigidbody::SetSleepThreshold(float speed) {
  if (!ValidNumber(speed)) return Refuse(*this, "sleep threshold", speed);
  sleepThreshold_ = speed;
  body_->setSleepingThresholds(speed, speed);
}

void Rigidbody::SetContinuousCollision(bool on) {
  continuous_ = on;
  ApplyContinuousCollision();
}

void Rigidbody::ApplyContinuousCollision() {
  // The swept sphere fits inside the body (a little smaller than its thinnest side), so that where the
  // sweep stops the body itself touches and the next step finds the contact.
  btScalar inner = 0;
  if (continuous_ && body_->getCollisionShape()) {
    btVector3 lo, hi;
    body_->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = hi - lo;
    inner = extent[extent.minAxis()] / 2;
  }
  body_->setCcdMotionThreshold(continuous_ ? inner * kContinuousThreshold : 0);
  body_->setCcdSweptSphereRadius(continuous_ ? inner * kContinuousSweptRadius : 0);
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  ApplyGravityFlag();
  WakeUp();
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  int flags = body_->getCollisionFlags();
  body_->setCollisionFlags(kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                                     : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  ApplyMassProperties();
  if (kinematic) {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setInterpolationWorldTransform(body_->getWorldTransform());
    body_->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body_->forceActivationState(ACTIVE_TAG);
    body_->activate(true);
  }
}

void Rigidbody::ApplyMassProperties() {
  if (kinematic_) {
    body_->setMassProps(0, btVector3(0, 0, 0));
    // Bullet takes a massless body for a static one; a kinematic body must stay among the moving ones.
    body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  } else {
    body_->setMassProps(mass_, ToBt(inertia_ * mass_));
  }
  body_->updateInertiaTensor();
}

void Rigidbody::ApplyDamping() {
  body_->setDamping(BulletDamping(drag_), BulletDamping(angularDrag_));
}

void Rigidbody::ApplyGravityFlag() {
  int flags = body_->getFlags();
  if (useGravity_) {
    body_->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    if (world_) body_->setGravity(world_->World().getGravity());
  } else {
    body_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
}

Vec3 Rigidbody::Velocity() const {
  return ToVec3(body_->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vec3 velocity) {
  if (kinematic_) return;
  body_->setLinearVelocity(ToBt(velocity));
  body_->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
  return ToVec3(body_->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vec3 radiansPerSecond) {
  if (kinematic_) return;
  body_->setAngularVelocity(ToBt(radiansPerSecond));
  body_->activate(true);
}

Quat Rigidbody::Rotation() const {
  if (!InWorld() || shapeDirty_) return GetTransform().Rotation();
  return ToQuat(body_->getWorldTransform().getRotation());
}

Vec3 Rigidbody::Position() const {
  if (!InWorld() || shapeDirty_) return GetTransform().Position();
  return ObjectPositionFromBody();
}

Vec3 Rigidbody::ObjectPositionFromBody() const {
  const btTransform& t = body_->getWorldTransform();
  return ToVec3(t.getOrigin()) - ToQuat(t.getRotation()) * centerOfMass_;
}

Vec3 Rigidbody::WorldCenterOfMass() const {
  if (!InWorld() || shapeDirty_) return GetTransform().Position() + GetTransform().Rotation() * centerOfMass_;
  return ToVec3(body_->getCenterOfMassPosition());
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
  return ToVec3(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

void Rigidbody::MovePosition(Vec3 position) {
  movePosition_ = position;
}
void Rigidbody::MoveRotation(Quat rotation) {
  moveRotation_ = rotation.Normalized();
}

bool Rigidbody::IsSleeping() const {
  return body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (kinematic_) {
    body_->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    if (body_->getActivationState() == ISLAND_SLEEPING) body_->forceActivationState(ACTIVE_TAG);
    body_->activate(true);
  }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (kinematic_) return;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      body_->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      body_->applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      body_->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      body_->applyCentralImpulse(f * mass_);
      break;
  }
  WakeUp();
}

void Rigidbody::AddRelativeForce(Vec3 force, ForceMode mode) {
  AddForce(Rotation() * force, mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (kinematic_) return;
  const btVector3 t = ToBt(torque);
  // Acceleration and velocity change are angular accelerations: the inertia turns them into torques.
  const btMatrix3x3 inertia = body_->getInvInertiaTensorWorld().inverse();
  switch (mode) {
    case ForceMode::Force:
      body_->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      body_->applyTorque(inertia * t);
      break;
    case ForceMode::Impulse:
      body_->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      body_->applyTorqueImpulse(inertia * t);
      break;
  }
  WakeUp();
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  if (kinematic_) return;
  const btVector3 f = ToBt(force);
  const btVector3 arm = ToBt(worldPoint) - body_->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      body_->applyForce(f, arm);
      break;
    case ForceMode::Acceleration:
      body_->applyForce(f * mass_, arm);
      break;
    case ForceMode::Impulse:
      body_->applyImpulse(f, arm);
      break;
    case ForceMode::VelocityChange:
      body_->applyImpulse(f * mass_, arm);
      break;
  }
  WakeUp();
}

void Rigidbody::AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier,
                                  ForceMode mode) {
  const Vec3 target = WorldCenterOfMass();
  const float distance = Vec3::Distance(target, center);
  if (radius > 0 && distance > radius) return;
  Vec3 direction = (target - (center - Vec3(0, upwardsModifier, 0))).Normalized();
  if (direction == Vec3::Zero()) direction = Vec3::Up();
  const float falloff = radius > 0 ? 1 - distance / radius : 1;
  AddForce(direction * (force * falloff), mode);
}

void Rigidbody::RebuildShape() {
  btDiscreteDynamicsWorld& world = world_->World();
  if (body_->isInWorld()) world.removeRigidBody(body_.get());

  struct Part {
    Collider* collider;
    btCollisionShape* shape;
    btScalar volume;
  };
  std::vector<Part> parts;
  children_.clear();
  btScalar totalVolume = 0;
  Vec3 weighted;
  for (Collider* c : colliders_) {
    btCollisionShape* shape = c->Shape();
    if (!shape) continue;
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 e = hi - lo;
    const btScalar volume = std::max(e.x() * e.y() * e.z(), btScalar(1e-9));
    parts.push_back({c, shape, volume});
    children_.push_back(c);
    totalVolume += volume;
    weighted += c->localPosition_ * volume;
  }
  centerOfMass_ = parts.empty() ? Vec3::Zero() : weighted / totalVolume;

  compound_.reset();
  if (parts.empty()) {
    body_->setCollisionShape(world_->EmptyShape());
    inertia_ = Vec3::One();
  } else if (parts.size() == 1 && parts[0].collider->localRotation_ == Quat::Identity()) {
    body_->setCollisionShape(parts[0].shape);
    btVector3 unit;
    parts[0].shape->calculateLocalInertia(1, unit);
    inertia_ = ToVec3(unit);
  } else {
    compound_ = std::make_unique<btCompoundShape>(false, static_cast<int>(parts.size()));
    // Each part's share of the mass follows its volume; its inertia moves to the centre of mass.
    btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const Part& p : parts) {
      const Vec3 offset = p.collider->localPosition_ - centerOfMass_;
      const btTransform local(ToBt(p.collider->localRotation_), ToBt(offset));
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
    body_->setCollisionShape(compound_.get());
  }

  ApplyMassProperties();
  ApplyDamping();
  ApplyContinuousCollision();
  if (!parts.empty()) {
    body_->setFriction(parts[0].collider->Friction());
    body_->setRestitution(parts[0].collider->Bounciness());
  }
  const Transform& t = GetTransform();
  const Vec3 position = t.Position();
  const Quat rotation = t.Rotation();
  const btTransform pose(ToBt(rotation), ToBt(position + rotation * centerOfMass_));
  body_->setWorldTransform(pose);
  body_->setInterpolationWorldTransform(pose);
  syncedPosition_ = position;
  syncedRotation_ = rotation;
  world.addRigidBody(body_.get(), 1, -1);
  ApplyGravityFlag();
  shapeDirty_ = false;
}

}  // namespace engine
