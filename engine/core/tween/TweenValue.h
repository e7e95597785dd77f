#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Math.h"

namespace engine {

// The arithmetic a value tween needs of its value type. The general form serves any type with `+` and
// `* float` (float, Vec2, Vec3, Color); integers and rotations have their own below.
template <class T>
struct TweenValue {
  // Exactly `a` at t = 0 and exactly `b` at t = 1; t may leave [0, 1] for overshooting curves.
  static T Lerp(const T& a, const T& b, float t) { return a * (1 - t) + b * t; }
  // The change that takes `from` to `to`.
  static T Delta(const T& from, const T& to) { return to + from * -1.0f; }
  static T Add(const T& value, const T& delta) { return value + delta; }
  // `delta` applied `times` times.
  static T Repeat(const T& delta, int times) { return delta * static_cast<float>(times); }
};

// Whole numbers: interpolated exactly, then rounded to the nearest.
template <>
struct TweenValue<int> {
  static int Lerp(int a, int b, float t) {
    double v = a + (static_cast<double>(b) - a) * static_cast<double>(t);
    v = std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                   static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(std::lround(v));
  }
  static int Delta(int from, int to) { return to - from; }
  static int Add(int value, int delta) { return value + delta; }
  static int Repeat(int delta, int times) { return delta * times; }
};

// Rotations: slerp along the shorter arc; changes compose on the right, in the rotated frame.
template <>
struct TweenValue<Quat> {
  static Quat Lerp(Quat a, Quat b, float t) {
    if (t == 0) return a;
    if (t == 1) return b;
    return Quat::SlerpUnclamped(a, b, t);
  }
  static Quat Delta(Quat from, Quat to) { return from.Inverse() * to; }
  static Quat Add(Quat value, Quat delta) { return value * delta; }
  static Quat Repeat(Quat delta, int times) {
    float degrees;
    Vec3 axis;
    delta.ToAngleAxis(degrees, axis);
    return Quat::AngleAxis(degrees * static_cast<float>(times), axis);
  }
};

}  // namespace engine
