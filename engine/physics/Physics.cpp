/*
 * Forwards each call to PhysicsWorld::Current(), looked up anew every time, so no state is kept
 * here.
 */
#include "engine/physics/Physics.h"

namespace engine {

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggers triggers) {
  // The null hit asks only whether something was struck.
  return PhysicsWorld::Current().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
  // On a miss `hit` keeps its old contents; an infinite distance is cut to 10000 units.
  return PhysicsWorld::Current().Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                            QueryTriggers triggers) {
  return PhysicsWorld::Current().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask,
                                              QueryTriggers triggers) {
  // A negative or NaN radius yields an empty list.
  return PhysicsWorld::Current().OverlapSphere(center, radius, layerMask, triggers);
}

Vec3 Physics::Gravity() {
  return PhysicsWorld::Current().Gravity();
}
void Physics::SetGravity(Vec3 gravity) {
  // Also wakes every body, so sleeping ones feel the new gravity.
  PhysicsWorld::Current().SetGravity(gravity);
}

}  // namespace engine
