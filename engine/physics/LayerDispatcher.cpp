#include "engine/physics/LayerDispatcher.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool LayerDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  return PhysicsWorld::PairCollides(a, b) && btCollisionDispatcher::needsCollision(a, b);
}

}  // namespace engine
