/*
 * Checks and stores a capsule's parameters, and builds a Bullet capsule from them on request. A
 * setter that accepts its value calls ShapeChanged, so that the old shape is dropped and
 * CreateShape runs again with the new one.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr Log kLog("CapsuleCollider");

}  // namespace

void CapsuleCollider::SetRadius(float radius) {
  // Negated so that NaN, which fails the comparison, is refused along with negative values; zero
  // passes.
  if (!(radius >= 0)) return kLog.Refused(GetGameObject().Name(), "radius %g", static_cast<double>(radius));
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (!(height >= 0)) return kLog.Refused(GetGameObject().Name(), "height %g", static_cast<double>(height));
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) return kLog.Refused(GetGameObject().Name(), "direction %d", axis);
  direction_ = axis;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vec3 scale, bool) const {
  const float along = scale[direction_];
  // The larger scale of the two other axes counts, as the cross-section stays round. With the
  // default radius 0.5, height 2 and direction 1, scale (1, 3, 2) gives radius 1 and a cylinder of
  // 6 - 2 = 4.
  const float across = std::max(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
  const float radius = radius_ * across;
  // The height includes both caps; a capsule never gets shorter than its sphere.
  const float cylinder = std::max(0.0f, height_ * along - 2 * radius);
  switch (direction_) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    default:
      return std::make_unique<btCapsuleShape>(radius, cylinder);
  }
}

}  // namespace engine
