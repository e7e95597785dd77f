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
};

}  // namespace engine
