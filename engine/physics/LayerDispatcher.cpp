#include "engine/physics/LayerDispatcher.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderRecord.h"
#include "engine/physics/Layers.h"

namespace engine {

namespace {
// The body a Bullet object moves with: its own, or the one a trigger rides on.
const BodyRecord* BodyOf(const btCollisionObject* object) {
  if (const BodyRecord* body = BodyRecord::Of(object)) return body;
  if (const ColliderRecord* collider = ColliderRecord::Of(object)) return collider->Body();
  return nullptr;
}

bool PairCollides(const btCollisionObject* a, const btCollisionObject* b) {
  const BodyRecord* ba = BodyOf(a);
  const BodyRecord* bb = BodyOf(b);
  if (ba && ba == bb) return false;
  // Every object in the world is a body's or a collider's.
  const Collider* ca = BodyRecord::Of(a) ? nullptr : &ColliderRecord::Of(a)->Owner();
  const Collider* cb = BodyRecord::Of(b) ? nullptr : &ColliderRecord::Of(b)->Owner();
  const int layerA = ca ? ca->GetGameObject().Layer() : ba->Owner().GetGameObject().Layer();
  const int layerB = cb ? cb->GetGameObject().Layer() : bb->Owner().GetGameObject().Layer();
  if (!Layers::Collide(layerA, layerB)) return false;
  if ((ca && ca->IsTrigger()) || (cb && cb->IsTrigger())) return ba || bb;
  return (!ca && !ba->Owner().IsKinematic()) || (!cb && !bb->Owner().IsKinematic());
}
}  // namespace

bool LayerDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  return PairCollides(a, b) && btCollisionDispatcher::needsCollision(a, b);
}

}  // namespace engine
