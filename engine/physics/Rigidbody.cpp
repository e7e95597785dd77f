/*
 * Fronts a Bullet rigid body held in a BodyRecord, which joins the current world on enable and
 * leaves it on disable. Setters store a value in the component and then have the record or the
 * body apply it; numeric settings are checked first, and a refused one is logged and leaves the
 * old value standing. Pose queries answer from the object's transform until the record is placed.
 * Pushes turn into Bullet forces or impulses and then wake the body.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bt::ToBt;
using bt::ToQuat;
using bt::ToVec3;

namespace {

constexpr Log kLog("Rigidbody");

// Rejects NaN, infinities and negatives; zero passes.
bool ValidNumber(float v) {
  return std::isfinite(v) && v >= 0;
}

}  // namespace

Rigidbody::Rigidbody() : record_(std::make_unique<BodyRecord>(*this)) {}

Rigidbody::~Rigidbody() = default;

btRigidBody& Rigidbody::Body() const {
  return record_->Body();
}

void Rigidbody::OnEnable() {
  PhysicsWorld::Current().AddBody(*record_);
}

void Rigidbody::OnDisable() {
  // Asks the record for its world because Current() throws when there is none; with a null world
  // there is nothing to leave.
  if (PhysicsWorld* world = record_->World()) world->RemoveBody(*record_);
}

void Rigidbody::SetMass(float mass) {
  // Zero is refused here, unlike for drag. NaN needs the isfinite test, since NaN <= 0 is false.
  if (!std::isfinite(mass) || mass <= 0)
    return kLog.Refused(GetGameObject().Name(), "mass %g", static_cast<double>(mass));
  mass_ = mass;
  record_->ApplyMassProperties();
}

void Rigidbody::SetDrag(float drag) {
  if (!ValidNumber(drag)) return kLog.Refused(GetGameObject().Name(), "drag %g", static_cast<double>(drag));
  drag_ = drag;
  record_->ApplyDamping();
}

void Rigidbody::SetAngularDrag(float drag) {
  if (!ValidNumber(drag))
    return kLog.Refused(GetGameObject().Name(), "angular drag %g", static_cast<double>(drag));
  angularDrag_ = drag;
  record_->ApplyDamping();
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
  // Infinity is accepted here, unlike in the other setters, while NaN is still refused.
  if (!ValidNumber(radiansPerSecond) && !std::isinf(radiansPerSecond))
    return kLog.Refused(GetGameObject().Name(), "maximum angular velocity %g",
                        static_cast<double>(radiansPerSecond));
  maxAngularVelocity_ = radiansPerSecond;
  record_->DriveLimitChanged();
}

void Rigidbody::SetSleepThreshold(float speed) {
  if (!ValidNumber(speed))
    return kLog.Refused(GetGameObject().Name(), "sleep threshold %g", static_cast<double>(speed));
  sleepThreshold_ = speed;
  // One number serves as both the linear and the angular threshold.
  Body().setSleepingThresholds(speed, speed);
}

void Rigidbody::SetContinuousCollision(bool on) {
  continuous_ = on;
  record_->ApplyContinuousCollision();
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  record_->ApplyGravityFlag();
  // Bullet does not integrate a sleeping body, so without this a resting body would ignore the
  // change.
  WakeUp();
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  record_->ApplyKinematic();
}

Vec3 Rigidbody::Velocity() const {
  return ToVec3(Body().getLinearVelocity());
}

void Rigidbody::SetVelocity(Vec3 velocity) {
  if (kinematic_) return;
  Body().setLinearVelocity(ToBt(velocity));
  Body().activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
  return ToVec3(Body().getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vec3 radiansPerSecond) {
  if (kinematic_) return;
  Body().setAngularVelocity(ToBt(radiansPerSecond));
  Body().activate(true);
}

Quat Rigidbody::Rotation() const {
  if (!record_->Placed()) return GetTransform().Rotation();
  return ToQuat(Body().getWorldTransform().getRotation());
}

Vec3 Rigidbody::Position() const {
  if (!record_->Placed()) return GetTransform().Position();
  // Bullet's transform sits at the center of mass, so the object's position has to be derived from
  // it.
  return record_->ObjectPositionFromBody();
}

// Before placement the local center is rotated and added: an unrotated object at (0, 2, 0) with
// center (0, 0.5, 0) gives (0, 2.5, 0).
Vec3 Rigidbody::WorldCenterOfMass() const {
  if (!record_->Placed())
    return GetTransform().Position() + GetTransform().Rotation() * record_->CenterOfMass();
  return ToVec3(Body().getCenterOfMassPosition());
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
  // Bullet wants an offset from the center of mass in world axes: spin (0, 0, 2) at offset (3, 0,
  // 0) adds (0, 6, 0) to the linear velocity.
  return ToVec3(Body().getVelocityInLocalPoint(ToBt(worldPoint) - Body().getCenterOfMassPosition()));
}

void Rigidbody::MovePosition(Vec3 position) {
  record_->MovePosition(position);
}
void Rigidbody::MoveRotation(Quat rotation) {
  record_->MoveRotation(rotation.Normalized());
}

bool Rigidbody::IsSleeping() const {
  return Body().getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  Body().setLinearVelocity(btVector3(0, 0, 0));
  Body().setAngularVelocity(btVector3(0, 0, 0));
  Body().forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (kinematic_) {
    Body().forceActivationState(DISABLE_DEACTIVATION);
  } else {
    if (Body().getActivationState() == ISLAND_SLEEPING) Body().forceActivationState(ACTIVE_TAG);
    // Also restarts the timer that counts towards sleep.
    Body().activate(true);
  }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (kinematic_) return;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      Body().applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Multiplying by mass cancels Bullet's division: 3 at mass 4 becomes force 12, and 12 / 4
      // gives 3 again.
      Body().applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      Body().applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      Body().applyCentralImpulse(f * mass_);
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
  const btMatrix3x3 inertia = Body().getInvInertiaTensorWorld().inverse();
  switch (mode) {
    case ForceMode::Force:
      Body().applyTorque(t);
      break;
    case ForceMode::Acceleration:
      Body().applyTorque(inertia * t);
      break;
    case ForceMode::Impulse:
      Body().applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      Body().applyTorqueImpulse(inertia * t);
      break;
  }
  WakeUp();
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  if (kinematic_) return;
  const btVector3 f = ToBt(force);
  // A push off the center of mass also spins the body, by arm cross force.
  const btVector3 arm = ToBt(worldPoint) - Body().getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      Body().applyForce(f, arm);
      break;
    case ForceMode::Acceleration:
      Body().applyForce(f * mass_, arm);
      break;
    case ForceMode::Impulse:
      Body().applyImpulse(f, arm);
      break;
    case ForceMode::VelocityChange:
      Body().applyImpulse(f * mass_, arm);
      break;
  }
  WakeUp();
}

// The push fades linearly with distance: at 4 of radius 10 the falloff is 0.6, so 500 becomes 300.
// Beyond the radius the body is not even woken; a radius of zero or less means full force at any
// distance. The upwards modifier lowers the center for the direction only, not for the falloff.
void Rigidbody::AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier,
                                  ForceMode mode) {
  const Vec3 target = WorldCenterOfMass();
  const float distance = Vec3::Distance(target, center);
  if (radius > 0 && distance > radius) return;
  Vec3 direction = (target - (center - Vec3(0, upwardsModifier, 0))).Normalized();
  // A target exactly on the lowered center gives no direction, so it is pushed up.
  if (direction == Vec3::Zero()) direction = Vec3::Up();
  const float falloff = radius > 0 ? 1 - distance / radius : 1;
  AddForce(direction * (force * falloff), mode);
}

}  // namespace engine
