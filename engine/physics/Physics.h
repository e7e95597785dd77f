#pragma once

#include <limits>
#include <vector>

#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

// Queries on the running engine's physics world, in the words game code uses. Without a PhysicsWorld
// module they throw std::logic_error.
class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                      int layerMask = Layers::kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::Collide);
  // The closest hit into `hit`.
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = Layers::kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::Collide);
  // Every hit, nearest first.
  static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                            int layerMask = Layers::kDefaultRaycastLayers,
                                            QueryTriggers triggers = QueryTriggers::Collide);
  // The colliders reaching inside the sphere, in a stable order (the order they were made in).
  static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask = Layers::kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);
  static Vec3 Gravity();
  static void SetGravity(Vec3 gravity);
};

}  // namespace engine
