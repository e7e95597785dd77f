#include "engine/physics/LayerDispatcher.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/BoxPairNearCallback.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderRecord.h"
#include "engine/physics/DynamicsWorld.h"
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

bool PairCollidesByRecords(const btCollisionObject* a, const btCollisionObject* b) {
  const Side sa = SideOf(a);
  const Side sb = SideOf(b);
  if (sa.body && sa.body == sb.body) return false;
  if (!Layers::Collide(sa.layer, sb.layer)) return false;
  if ((sa.collider && sa.collider->IsTrigger()) || (sb.collider && sb.collider->IsTrigger()))
    return sa.body || sb.body;
  return (!sa.collider && !sa.body->Owner().IsKinematic()) ||
         (!sb.collider && !sb.body->Owner().IsKinematic());
}
// An object's description: its layer (kCount for one out of range) and what it is.
constexpr int kLayerBits = 0x3f;
constexpr int kTrigger = 1 << 6;
constexpr int kOnBody = 1 << 7;      // a body, or a trigger riding on one
constexpr int kMovingBody = 1 << 8;  // a body that is not kinematic
constexpr int kRider = 1 << 9;       // a trigger riding on a body: its body is another object's
constexpr int kUndescribed = -1;     // what Bullet starts the index at

int LayerCode(int layer) {
  return layer >= 0 && layer < Layers::kCount ? layer : Layers::kCount;
}

bool PairCollides(const btCollisionObject* a, const btCollisionObject* b) {
  const int ca = a->getUserIndex3();
  const int cb = b->getUserIndex3();
  // A rider and its own body never collide, which only the records can tell.
  if (ca == kUndescribed || cb == kUndescribed || ((ca | cb) & kRider)) return PairCollidesByRecords(a, b);
  if (!Layers::Collide(ca & kLayerBits, cb & kLayerBits)) return false;
  if ((ca | cb) & kTrigger) return ((ca | cb) & kOnBody) != 0;
  return ((ca | cb) & kMovingBody) != 0;
}

// How many pairs ahead a pair's algorithm and proxies are fetched, and (those having arrived) its objects.
constexpr int kFetchPairsAhead = 8;
constexpr int kFetchObjectsAhead = 4;

void FetchProxies(const btBroadphasePair& pair) {
  __builtin_prefetch(pair.m_algorithm);
  __builtin_prefetch(&pair.m_pProxy0->m_aabbMin);
  __builtin_prefetch(&pair.m_pProxy1->m_aabbMin);
}

void FetchObjects(const btBroadphasePair& pair) {
  for (const btBroadphaseProxy* proxy : {pair.m_pProxy0, pair.m_pProxy1}) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    __builtin_prefetch(&object->getWorldTransform());
    __builtin_prefetch(&object->getWorldTransform().getOrigin());
  }
}
}  // namespace

void LayerDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache,
                                                const btDispatcherInfo& info, btDispatcher* dispatcher) {
  // Bullet's hashed cache, in its plain order, runs the callback over its pairs in the order they are
  // stored; the near callback adds and removes none, so they can be walked here as the cache walks them.
  if (info.m_deterministicOverlappingPairs || !dynamic_cast<btHashedOverlappingPairCache*>(pairCache)) {
    btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
    return;
  }
  const int count = pairCache->getNumOverlappingPairs();
  if (count == 0) return;
  btBroadphasePair* pairs = pairCache->getOverlappingPairArrayPtr();
  const btNearCallback nearCallback = getNearCallback();
  for (int i = 0; i < count; ++i) {
    if (i + kFetchPairsAhead < count) FetchProxies(pairs[i + kFetchPairsAhead]);
    if (i + kFetchObjectsAhead < count) FetchObjects(pairs[i + kFetchObjectsAhead]);
    nearCallback(pairs[i], *this, info);
  }
}

void LayerDispatcher::DescribeBody(btCollisionObject& body, int layer, bool kinematic) {
  body.setUserIndex3(LayerCode(layer) | kOnBody | (kinematic ? 0 : kMovingBody));
}

void LayerDispatcher::DescribeCollider(btCollisionObject& object, int layer, bool trigger, bool ridesOnBody) {
  object.setUserIndex3(LayerCode(layer) | (trigger ? kTrigger : 0) | (ridesOnBody ? kOnBody | kRider : 0));
}

LayerDispatcher::LayerDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
  setNearCallback(&BoxPairNearCallback);
}

bool LayerDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  if (!PairCollides(a, b)) return false;
  // Bullet's own test: not both asleep, and no joint between them that turns collisions off; the joints
  // are read only when one may link them.
  if (DynamicsWorld::MayBeLinked(a, b)) return btCollisionDispatcher::needsCollision(a, b);
  return a->isActive() || b->isActive();
}

}  // namespace engine
