#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace engine {

// Bullet's near callback (what runs for every pair in the broadphase's pair cache each step), with a pair
// of boxes passed over while it has no contact points and the bounds of its two objects do not meet:
// Bullet's box-box test reports only boxes that overlap, and each object's bounds are grown by the contact
// threshold, so such a pair would gain nothing. In a pile most pairs are such, and reading their manifolds
// alone was a tenth of the step. Every other pair, and every pair of a continuous pass, gets Bullet's own
// treatment, so that the simulation is exactly what Bullet's callback makes of it.
void BoxPairNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                         const btDispatcherInfo& info);

}  // namespace engine
