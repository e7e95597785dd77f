/*
 * Ties one collider to the Bullet world. Join must come first, as Attach adds to the collision
 * world it stores. Attach works out shape and pose, then either hands a solid collider to its body
 * or makes an object of its own for a static collider or a riding trigger. Follow keeps that
 * object in place and returns false when only a fresh Attach will do.
 */
#include "engine/physics/ColliderRecord.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerDispatcher.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bt::ToBt;
using bt::ToQuat;

namespace {
uint32_t g_nextSerial = 1;
}

ColliderRecord::ColliderRecord(Collider& owner) : owner_(owner), serial_(g_nextSerial++) {}

ColliderRecord::~ColliderRecord() = default;

ColliderRecord& ColliderRecord::Of(Collider& collider) {
  return collider.record_;
}

const ColliderRecord& ColliderRecord::Of(const Collider& collider) {
  return collider.record_;
}

ColliderRecord* ColliderRecord::Of(const btCollisionObject* object) {
  // The tag is checked before the cast, because bodies' objects carry another tag and their user
  // pointer is not a ColliderRecord.
  return object->getUserIndex() == kTag ? static_cast<ColliderRecord*>(object->getUserPointer()) : nullptr;
}

void ColliderRecord::Join(PhysicsWorld& world, btCollisionWorld& collisionWorld) {
  world_ = &world;
  collisionWorld_ = &collisionWorld;
}

void ColliderRecord::Reattach() {
  // Outside a world nothing needs doing: the next Attach reads the owner's current settings.
  if (world_) world_->Reattach(*this);
}

void ColliderRecord::ShapeChanged() {
  shape_.reset();
  Reattach();
}

btCollisionShape* ColliderRecord::Shape() {
  if (!shape_) {
    const Vec3 s = owner_.GetTransform().LossyScale();
    // Sizes ignore mirroring: a scale of (-2, 1, 1) is passed on as (2, 1, 1).
    shape_ = owner_.CreateShape({std::abs(s.x), std::abs(s.y), std::abs(s.z)}, body_ != nullptr);
  }
  return shape_.get();
}

void ColliderRecord::Attach(BodyRecord* owner) {
  body_ = owner;
  // Made again on each attach, since the scale may differ and CreateShape is told whether there is
  // a body; body_ must therefore be set before Shape() runs.
  shape_.reset();
  btCollisionShape* shape = Shape();
  const Transform& t = owner_.GetTransform();
  // The scale keeps its sign here, unlike in Shape(), so a mirrored object's centre changes sides:
  // x = 1 at scale -2 becomes -2.
  const Vec3 scaledCenter = Vec3::Scale(owner_.Center(), t.LossyScale());
  const bool trigger = owner_.IsTrigger();
  if (owner) {
    const Transform& bt = owner->Owner().GetTransform();
    const Quat inverse = bt.Rotation().Inverse();
    localRotation_ = inverse * t.Rotation();
    // The centre in world space, brought back into the body's object frame. Without rotation or
    // centre offset, a collider at x = 7 on a body at x = 5 gets x = 2.
    localPosition_ = inverse * (t.Position() + t.Rotation() * scaledCenter - bt.Position());
    // The body is told even when the shape is null, as this comes before the null check.
    if (!trigger) {
      owner->AddCollider(*this);
      return;
    }
  }
  if (!shape) return;
  object_ = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *object_;
  o.setCollisionShape(shape);
  o.setUserPointer(this);
  o.setUserIndex(kTag);
  o.setUserIndex2(0);  // no body, so linked to none by a joint (DynamicsWorld::MayBeLinked)
  o.setFriction(owner_.Friction());
  o.setRestitution(owner_.Bounciness());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (owner) {
    // A trigger riding on a body follows it and is checked every step.
    flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.forceActivationState(DISABLE_DEACTIVATION);
    const btTransform& pose = owner->Body().getWorldTransform();
    const Vec3 objectPosition =
        owner->ShapeDirty() ? owner->Owner().GetTransform().Position() : owner->ObjectPositionFromBody();
    const Quat objectRotation =
        owner->ShapeDirty() ? owner->Owner().GetTransform().Rotation() : ToQuat(pose.getRotation());
    o.setWorldTransform(
        ToBt(objectPosition + objectRotation * localPosition_, objectRotation * localRotation_));
  } else {
    o.forceActivationState(ISLAND_SLEEPING);
    // Kept for PlaceOwnObject, which compares against these to find out whether the object was
    // moved, scaled or put under another parent.
    syncedParent_ = t.Parent();
    syncedPosition_ = t.Position();
    syncedRotation_ = t.Rotation();
    syncedScale_ = t.LossyScale();
    o.setWorldTransform(ToBt(syncedPosition_ + syncedRotation_ * scaledCenter, syncedRotation_));
  }
  o.setCollisionFlags(flags);
  // Mask -1 filters out no group here; layers reach the pair rules through DescribeCollider in
  // Follow.
  collisionWorld_->addCollisionObject(&o, 1, -1);
}

void ColliderRecord::Detach() {
  if (object_) {
    // Bullet's world holds a bare pointer to the object, so it has to be removed before it is
    // destroyed.
    collisionWorld_->removeCollisionObject(object_.get());
    object_.reset();
  }
  if (body_) body_->RemoveCollider(*this);
  body_ = nullptr;
}

bool ColliderRecord::Follow() {
  if (!object_) return true;
  // Repeated on each call, so a layer changed during play is picked up without attaching afresh.
  LayerDispatcher::DescribeCollider(*object_, owner_.GetGameObject().Layer(), owner_.IsTrigger(), body_);
  return PlaceOwnObject();
}

bool ColliderRecord::PlaceOwnObject() {
  if (body_) {
    const btTransform& pose = body_->Body().getWorldTransform();
    const Quat q = ToQuat(pose.getRotation());
    const Vec3 p = body_->ObjectPositionFromBody();
    object_->setWorldTransform(ToBt(p + q * localPosition_, q * localRotation_));
    collisionWorld_->updateSingleAabb(object_.get());
    return true;
  }
  const Transform& t = owner_.GetTransform();
  // Put under another object, it may now belong to a body.
  if (t.Parent() != syncedParent_) return false;
  const Vec3 p = t.Position();
  const Quat q = t.Rotation();
  const Vec3 s = t.LossyScale();
  if (p == syncedPosition_ && bt::SameRotation(q, syncedRotation_) && s == syncedScale_) return true;
  // The scale is built into the shape, so moving the object is not enough. The synced values stay
  // as they were, and later calls return false too until it is attached again.
  if (s != syncedScale_) return false;
  syncedPosition_ = p;
  syncedRotation_ = q;
  object_->setWorldTransform(ToBt(p + q * Vec3::Scale(owner_.Center(), s), q));
  collisionWorld_->updateSingleAabb(object_.get());
  return true;
}

void ColliderRecord::FrictionChanged() {
  // A riding trigger has both an object and a body, a static collider just the object, a solid one
  // on a body just the body.
  if (object_) object_->setFriction(owner_.Friction());
  if (body_) body_->FrictionChanged(*this);
}

void ColliderRecord::BouncinessChanged() {
  if (object_) object_->setRestitution(owner_.Bounciness());
  if (body_) body_->BouncinessChanged(*this);
}

}  // namespace engine
