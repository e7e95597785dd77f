#include "engine/physics/LayerDispatcher.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/BoxPairNearCallback.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderRecord.h"
#include "engine/physics/Layers.h"

namespace engine {

namespace {
// What a pair's rules ask of one of its Bullet objects. Every object in the world is a body's or a
// collider's own.
struct Side {
  const BodyRecord* body;    // the body it moves with: its own, or the one a trigger rides on
  const Collider* collider;  // the collider whose own object it is, null for a body's
  int layer;
};

Side SideOf(const btCollisionObject* object) {
  if (const BodyRecord* body = BodyRecord::Of(object))
    return {body, nullptr, body->Owner().GetGameObject().Layer()};
  const ColliderRecord* record = ColliderRecord::Of(object);
  const Collider& collider = record->Owner();
  return {record->Body(), &collider, collider.GetGameObject().Layer()};
}

bool PairCollides(const btCollisionObject* a, const btCollisionObject* b) {
  const Side sa = SideOf(a);
  const Side sb = SideOf(b);
  if (sa.body && sa.body == sb.body) return false;
  if (!Layers::Collide(sa.layer, sb.layer)) return false;
  if ((sa.collider && sa.collider->IsTrigger()) || (sb.collider && sb.collider->IsTrigger()))
    return sa.body || sb.body;
  return (!sa.collider && !sa.body->Owner().IsKinematic()) ||
         (!sb.collider && !sb.body->Owner().IsKinematic());
}
}  // namespace

LayerDispatcher::LayerDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
  setNearCallback(&BoxPairNearCallback);
}

bool LayerDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  return PairCollides(a, b) && btCollisionDispatcher::needsCollision(a, b);
}

}  // namespace engine
