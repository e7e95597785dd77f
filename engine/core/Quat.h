#pragma once

#include "engine/core/Vector.h"

namespace engine {

// Unit quaternion (x, y, z, w), standard Hamilton product. Euler angles are degrees and compose as
// R = Ry * Rx * Rz: z first, then x, then y.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  static Quat AngleAxis(float degrees, Vec3 axis);
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
  // The rotation whose +Z is `forward` and whose +Y is as close to `up` as possible.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  static Quat FromToRotation(Vec3 from, Vec3 to);
  static Quat Slerp(Quat a, Quat b, float t);
  static Quat SlerpUnclamped(Quat a, Quat b, float t);
  static Quat Lerp(Quat a, Quat b, float t);
  // Turns `from` towards `to` by at most `maxDegrees`, never past it.
  static Quat RotateTowards(Quat from, Quat to, float maxDegrees);
  static float Angle(Quat a, Quat b);
  static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  constexpr Quat Conjugate() const { return {-x, -y, -z, w}; }
  Quat Inverse() const;
  Quat Normalized() const;
  // Euler angles in degrees, each in [0, 360), the inverse of Euler() for the same order.
  Vec3 EulerAngles() const;
  void ToAngleAxis(float& degrees, Vec3& axis) const;

  constexpr Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  Vec3 operator*(Vec3 v) const;
  // Two rotations are equal when they turn everything the same way (q and -q included).
  bool operator==(const Quat& o) const;
  bool operator!=(const Quat& o) const { return !(*this == o); }

  Vec3 Forward() const { return *this * Vec3::Forward(); }
  Vec3 Up() const { return *this * Vec3::Up(); }
  Vec3 Right() const { return *this * Vec3::Right(); }
};

}  // namespace engine
