#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace engine {

// Bullet's dispatcher with the game's pair rules: the layer matrix, no pairs within one body, triggers only
// where a rigid body takes part, solid pairs only where a dynamic body does. Checked every step, so a
// layer change takes effect at once. Pairs go through BoxPairNearCallback.
class LayerDispatcher : public btCollisionDispatcher {
 public:
  explicit LayerDispatcher(btCollisionConfiguration* configuration);
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  // Bullet's pass over the pair cache, calling the near callback on each pair in the cache's order, with
  // what the pairs a little ahead will read fetched into the cache meanwhile: in a pile most of a pair's
  // time was spent waiting for its algorithm, its proxies and its objects to come from memory.
  void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;

  // What the rules ask of an object, kept on the object itself (its third user index), so that checking a
  // pair, which a pile does tens of thousands of times a step, reads the two objects alone. The records
  // describe their objects before every step; an object not described yet is checked through its record.
  static void DescribeBody(btCollisionObject& body, int layer, bool kinematic);
  static void DescribeCollider(btCollisionObject& object, int layer, bool trigger, bool ridesOnBody);
};

}  // namespace engine
