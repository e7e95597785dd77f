#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
  if (!(radius >= 0)) {
    std::fprintf(stderr, "knotshot: SphereCollider on \"%s\": radius %g refused\n",
                 GetGameObject().Name().c_str(), static_cast<double>(radius));
    return;
  }
  radius_ = radius;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vec3 scale, bool) const {
  return std::make_unique<btSphereShape>(radius_ * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace engine
