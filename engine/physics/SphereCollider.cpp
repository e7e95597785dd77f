/*
 * Gives the physics base class its Bullet sphere, whose radius is the set one times the largest
 * scale component, and reports each accepted radius change to it.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr Log kLog("SphereCollider");

}  // namespace

void SphereCollider::SetRadius(float radius) {
  // The negated test also refuses NaN, which fails every comparison; zero is accepted.
  if (!(radius >= 0)) {
    kLog.Refused(GetGameObject().Name(), "radius %g", static_cast<double>(radius));
    return;
  }
  radius_ = radius;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vec3 scale, bool) const {
  return std::make_unique<btSphereShape>(radius_ * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace engine
