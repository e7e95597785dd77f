#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

constexpr Log kLog("Collider");

uint32_t g_nextSerial = 1;
}  // namespace

Collider::Collider() : serial_(g_nextSerial++) {}

Collider::~Collider() = default;

void Collider::OnEnable() {
  PhysicsWorld::Current().AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == trigger_) return;
  trigger_ = trigger;
  if (world_) world_->Reattach(*this);
}

void Collider::SetFriction(float friction) {
  if (!std::isfinite(friction) || friction < 0) {
    kLog.Warning("Collider on \"%s\": friction %g refused", GetGameObject().Name().c_str(),
                 static_cast<double>(friction));
    return;
  }
  friction_ = friction;
  if (object_) object_->setFriction(friction);
  if (body_ && !body_->children_.empty() && body_->children_[0] == this) body_->body_->setFriction(friction);
}

void Collider::SetBounciness(float bounciness) {
  if (!std::isfinite(bounciness) || bounciness < 0 || bounciness > 1) {
    kLog.Warning("Collider on \"%s\": bounciness %g refused (0 to 1)", GetGameObject().Name().c_str(),
                 static_cast<double>(bounciness));
    return;
  }
  bounciness_ = bounciness;
  if (object_) object_->setRestitution(bounciness);
  if (body_ && !body_->children_.empty() && body_->children_[0] == this)
    body_->body_->setRestitution(bounciness);
}

void Collider::SetCenter(Vec3 center) {
  center_ = center;
  if (world_) world_->Reattach(*this);
}

void Collider::ShapeChanged() {
  shape_.reset();
  if (world_) world_->Reattach(*this);
}

btCollisionShape* Collider::Shape() {
  if (!shape_) BuildShape();
  return shape_.get();
}

void Collider::BuildShape() {
  const Vec3 s = GetTransform().LossyScale();
  shape_ = CreateShape({std::abs(s.x), std::abs(s.y), std::abs(s.z)}, body_ != nullptr);
}

}  // namespace engine
