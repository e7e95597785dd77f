/*
 * Provides the small float vector types and angle constants that the transform and tween code
 * calculates with. Operators return new values, and the compound forms are written in terms of
 * them. Directions follow +X right, +Y up and +Z forward. Functions that divide by a length mostly
 * test for a tiny one first and return a fixed fallback, so degenerate input does not spread NaN;
 * plain operator/ has no such test.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
// Compared with plain lengths in some places and squared lengths in others; against a squared
// length it amounts to a distance of 0.001.
constexpr float kEpsilon = 1e-6f;

struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  // Compares components exactly, without tolerance, so values reached by different arithmetic may
  // differ in the last bit.
  constexpr bool operator==(const Vec2&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
  // The fraction is clamped, so the result stays between the ends: from 2 to 10, 0.25 gives 4 and
  // 1.5 gives 10.
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
  }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Down() { return {0, -1, 0}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Left() { return {-1, 0, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Back() { return {0, 0, -1}; }

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  Vec3& operator/=(float s) { return *this = *this / s; }
  constexpr bool operator==(const Vec3&) const = default;
  // An index other than 0 or 1 selects z; there is no range check.
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  // Avoids the square root, which is enough for comparing lengths or testing for near zero.
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // A vector no longer than 1e-5 gives zero instead of a unit vector, so callers cannot count on
  // length 1.
  Vec3 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Zero();
  }

  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Cross(Right(), Up()) is Forward(); swapping the arguments flips the sign.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
  }
  // Fractions outside [0, 1] extrapolate: 1.5 lands half the distance beyond b.
  static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static Vec3 Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
  static Vec3 Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

  // Moves `current` towards `target` by at most `maxDelta`, never past it.
  static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float dist = d.Magnitude();
    // Returning the target itself lets callers test arrival with ==: from 0 to 10 in steps of 3
    // the values are 3, 6, 9, 10. The second test keeps the division below away from a zero
    // distance.
    if (dist <= maxDelta || dist < kEpsilon) return target;
    return current + d / dist * maxDelta;
  }
  static Vec3 ClampMagnitude(Vec3 v, float maxLength) {
    float m = v.Magnitude();
    // Shortens without turning: (3, 4, 0) has length 5, so a limit of 2.5 gives (1.5, 2, 0).
    return m > maxLength && m > 0 ? v * (maxLength / m) : v;
  }
  // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) on (2, 0,
  // 0) is 6 / 4 times (2, 0, 0), which is (3, 0, 0). A near-zero onNormal gives zero, which makes
  // ProjectOnPlane return v unchanged.
  static Vec3 Project(Vec3 v, Vec3 onNormal) {
    float sq = Dot(onNormal, onNormal);
    return sq < kEpsilon ? Zero() : onNormal * (Dot(v, onNormal) / sq);
  }
  static Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) { return v - Project(v, planeNormal); }
  // Needs a unit normal, as nothing here divides by its length: (1, -1, 0) against Up() becomes
  // (1, 1, 0).
  static Vec3 Reflect(Vec3 v, Vec3 normal) { return v - normal * (2 * Dot(v, normal)); }

  // Unsigned angle in degrees between two directions.
  static float Angle(Vec3 a, Vec3 b) {
    float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (denom < 1e-15f) return 0;
    // Rounding can push the ratio slightly past 1 for parallel vectors, where acos would return
    // NaN.
    return std::acos(std::clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
  }
  // Angle from `a` to `b` in degrees, signed by the turn about `axis`.
  static float SignedAngle(Vec3 a, Vec3 b, Vec3 axis) {
    float angle = Angle(a, b);
    // From Right() to Forward() about Up() the cross product points down, giving -90. Exactly
    // opposite vectors have a zero cross product and give +180.
    return Dot(axis, Cross(a, b)) < 0 ? -angle : angle;
  }
  // Rotates `current` towards `target` by at most `maxRadians` of turn and `maxMagnitude` of length change.
  static Vec3 RotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxMagnitude);
};

constexpr Vec3 operator*(float s, Vec3 v) {
  return v * s;
}

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  // Drops w without dividing by it.
  constexpr Vec3 Xyz() const { return {x, y, z}; }
  constexpr bool operator==(const Vec4&) const = default;
};

}  // namespace engine
