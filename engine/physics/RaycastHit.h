#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;

// A ray's hit on a collider. The pointers stay valid until the end of the frame, like the objects.
struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's rigid body, null for a static collider
};

}  // namespace engine
