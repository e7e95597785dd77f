/*
 * Holds a collider's settings and passes changes to its record, which keeps the physics state.
 * Enabling adds the record to the current world; disabling removes it from the world it joined.
 * Friction and bounciness changes are sent on as such, whereas a new trigger state or centre makes
 * the record reattach.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

constexpr Log kLog("Collider");
}  // namespace

Collider::Collider() = default;

Collider::~Collider() = default;

void Collider::OnEnable() {
  PhysicsWorld::Current().AddCollider(record_);
}

void Collider::OnDisable() {
  // Asks the record for its world, not Current(): it is null when the collider has joined none,
  // and then there is nothing to undo.
  if (PhysicsWorld* world = record_.World()) world->RemoveCollider(record_);
}

Rigidbody* Collider::AttachedRigidbody() const {
  const BodyRecord* body = record_.Body();
  return body ? &body->Owner() : nullptr;
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == trigger_) return;
  trigger_ = trigger;
  record_.Reattach();
}

void Collider::SetFriction(float friction) {
  // NaN would slip past `friction < 0`, so finiteness is checked first.
  if (!std::isfinite(friction) || friction < 0) {
    kLog.Refused(GetGameObject().Name(), "friction %g", static_cast<double>(friction));
    return;
  }
  friction_ = friction;
  record_.FrictionChanged();
}

void Collider::SetBounciness(float bounciness) {
  if (!std::isfinite(bounciness) || bounciness < 0 || bounciness > 1) {
    kLog.Warning("Collider on \"%s\": bounciness %g refused (0 to 1)", GetGameObject().Name().c_str(),
                 static_cast<double>(bounciness));
    return;
  }
  bounciness_ = bounciness;
  record_.BouncinessChanged();
}

void Collider::SetCenter(Vec3 center) {
  center_ = center;
  record_.Reattach();
}

void Collider::ShapeChanged() {
  record_.ShapeChanged();
}

}  // namespace engine
