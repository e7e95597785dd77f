#pragma once

#include "engine/core/Quat.h"

namespace engine {

// 4x4 matrix, column-major (m[column * 4 + row]), acting on column vectors.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 Translate(Vec3 t);
  static Mat4 Rotate(Quat q);
  static Mat4 Scale(Vec3 s);
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  // Perspective projection for a camera looking along its own +Z into GL clip space (depth -1..1).
  static Mat4 Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane);
  // Orthographic projection of the box [l,r] x [b,t] x [n,f] seen along +Z.
  static Mat4 Orthographic(float l, float r, float b, float t, float n, float f);

  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }

  Mat4 operator*(const Mat4& o) const;
  Vec4 operator*(Vec4 v) const;
  Vec3 MultiplyPoint(Vec3 p) const;  // with the perspective divide
  Vec3 MultiplyPoint3x4(Vec3 p) const;
  Vec3 MultiplyVector(Vec3 v) const;
  Mat4 Inverse() const;
  Mat4 Transposed() const;
};

}  // namespace engine
