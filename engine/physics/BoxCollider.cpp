/*
 * Validates a box collider's size and builds the matching Bullet box shape.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"

namespace engine {

namespace {

constexpr Log kLog("BoxCollider");

}  // namespace

void BoxCollider::SetSize(Vec3 size) {
  // Written as a negated test so that NaN is refused too; a refused size leaves the old one in
  // place.
  if (!(size.x >= 0 && size.y >= 0 && size.z >= 0)) {
    kLog.Refused(GetGameObject().Name(), "size (%g, %g, %g)", static_cast<double>(size.x),
                 static_cast<double>(size.y), static_cast<double>(size.z));
    return;
  }
  size_ = size;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vec3 scale, bool) const {
  // Bullet takes half extents: size 2 at scale 3 gives 3.
  return std::make_unique<btBoxShape>(bt::ToBt(Vec3::Scale(size_, scale) * 0.5f));
}

}  // namespace engine
