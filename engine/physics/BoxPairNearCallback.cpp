#include "engine/physics/BoxPairNearCallback.h"

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btAabbUtil2.h>

namespace engine {

namespace {

bool IsBox(const btCollisionObject* object) {
  return object->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

bool BoundsMeet(const btBroadphasePair& pair) {
  const btBroadphaseProxy* p0 = pair.m_pProxy0;
  const btBroadphaseProxy* p1 = pair.m_pProxy1;
  return TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax);
}

}  // namespace

void BoxPairNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                         const btDispatcherInfo& info) {
  // The pair's spare field holds its algorithm while that is a box-box test whose manifold was left
  // empty. Only the near callback adds points to a manifold, and a pair's algorithm is only ever made
  // here, so the mark holds until the pair is processed again.
  if (pair.m_algorithm && pair.m_internalInfo1 == pair.m_algorithm && !BoundsMeet(pair)) return;
  pair.m_internalInfo1 = nullptr;
  if (info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  // As Bullet's own callback does it.
  const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!dispatcher.needsCollision(o0, o1)) return;
  const btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
  const btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
  if (!pair.m_algorithm)
    pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
  if (!pair.m_algorithm) return;
  btManifoldResult result(&w0, &w1);
  pair.m_algorithm->processCollision(&w0, &w1, info, &result);
  const btPersistentManifold* manifold = result.getPersistentManifold();
  if (manifold && manifold->getNumContacts() == 0 && IsBox(o0) && IsBox(o1))
    pair.m_internalInfo1 = pair.m_algorithm;
}

}  // namespace engine
