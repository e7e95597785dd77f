#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Math.h"

// Conversions between the engine's math types and Bullet's, and math helpers, for the physics layer's own
// sources.
namespace engine::bt {

inline btVector3 ToBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(Vec3 p, Quat q) {
  return btTransform(ToBt(q), ToBt(p));
}
inline Vec3 ToVec3(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quat ToQuat(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

// The rotation vector (axis × angle in radians, angle in [0, π]) of a rotation.
inline btVector3 RotationVector(btQuaternion q) {
  if (q.w() < 0) q = -q;
  btVector3 v(q.x(), q.y(), q.z());
  btScalar s = v.length();
  if (s < btScalar(1e-6)) return v * 2;
  return v * (2 * btAtan2(s, q.w()) / s);
}

// Bit-for-bit equal rotations (Quat's == allows for rounding): only a pose the world wrote itself compares
// equal, so that any move by hand is seen.
inline bool SameRotation(Quat a, Quat b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace engine::bt
