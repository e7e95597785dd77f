/*
 * Scalar helpers for blending, stepping, wrapping and comparing floats. The angle versions take
 * degrees and use DeltaAngle to go the short way round.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Vector.h"

namespace engine::Mathf {

inline float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
  // Equal ends would divide by zero, so they give 0.
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// Shortest signed difference between two angles in degrees, in [-180, 180].
inline float DeltaAngle(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  // fmod keeps the sign of its input, so both sides need folding: from 350 to 10 it leaves -340,
  // which becomes 20.
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}
inline float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  float d = DeltaAngle(current, target);
  if (-maxDelta < d && d < maxDelta) return target;
  // The result is not wrapped: from 350 towards 10 by 15 gives 365.
  return MoveTowards(current, current + d, maxDelta);
}
inline bool Approximately(float a, float b) {
  // The tolerance is relative above a magnitude of 8 and stays at 8e-6 below it.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f * 8);
}
inline float Repeat(float t, float length) {
  // floor makes negative input wrap upwards: -1 with length 5 gives 4. The clamp catches rounding
  // at the ends.
  return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2);
  // Example: 7 with length 5 gives 5 - |7 - 5| = 3, on the way back down.
  return length - std::abs(t - length);
}
inline float Sign(float v) {
  return v >= 0 ? 1.0f : -1.0f;
}

}  // namespace engine::Mathf
