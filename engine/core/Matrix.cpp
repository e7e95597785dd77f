/*
 * Builds, combines and inverts 4x4 transforms and projections. The builders start from the
 * identity that a default Mat4 holds and overwrite the entries they need. Vectors are columns, so
 * in a product the right-hand matrix acts first, and translation sits in m[12] to m[14], the
 * fourth column. Points are multiplied with w = 1 and directions with w = 0.
 */
#include "engine/core/Matrix.h"

#include <cmath>

namespace engine {

Mat4 Mat4::Translate(Vec3 t) {
  Mat4 r;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

// Expects a unit quaternion, as nothing here normalises it; another length would distort the
// result. Example: z = w = 0.7071, a quarter turn about Z, gives a first column of (0, 1, 0), so
// +X turns to +Y.
Mat4 Mat4::Rotate(Quat q) {
  Mat4 r;
  float x = q.x, y = q.y, z = q.z, w = q.w;
  r.At(0, 0) = 1 - 2 * (y * y + z * z);
  r.At(0, 1) = 2 * (x * y - w * z);
  r.At(0, 2) = 2 * (x * z + w * y);
  r.At(1, 0) = 2 * (x * y + w * z);
  r.At(1, 1) = 1 - 2 * (x * x + z * z);
  r.At(1, 2) = 2 * (y * z - w * x);
  r.At(2, 0) = 2 * (x * z - w * y);
  r.At(2, 1) = 2 * (y * z + w * x);
  r.At(2, 2) = 1 - 2 * (x * x + y * y);
  return r;
}

Mat4 Mat4::Scale(Vec3 s) {
  Mat4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  return r;
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  Mat4 r = Rotate(q);
  // Scaling the rotation's columns equals Translate * Rotate * Scale without two full products. A
  // point is scaled first, then rotated, then moved: with no rotation, scale 2 and a shift of 5
  // along x, x = 1 becomes 7.
  for (int row = 0; row < 3; ++row) {
    r.At(row, 0) *= s.x;
    r.At(row, 1) *= s.y;
    r.At(row, 2) *= s.z;
  }
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float n, float f) {
  // The camera looks along +Z; GL looks along -Z, so view-space z maps to clip w = +z.
  float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  Mat4 r;
  r.m[0] = t / aspect;
  r.m[5] = t;
  // These two terms take the near plane to -1 and the far plane to 1 after the divide by z. With n
  // = 1 and f = 3 they are 2 and -3, so z = 1 gives -1 / 1 and z = 3 gives 3 / 3.
  r.At(2, 2) = (f + n) / (f - n);
  r.At(2, 3) = -2 * f * n / (f - n);
  r.At(3, 2) = 1;
  // The identity left a 1 here, which would make clip w equal z + 1 instead of z.
  r.At(3, 3) = 0;
  return r;
}

Mat4 Mat4::Orthographic(float l, float r, float b, float t, float n, float f) {
  Mat4 o;
  o.At(0, 0) = 2 / (r - l);
  o.At(1, 1) = 2 / (t - b);
  o.At(2, 2) = 2 / (f - n);
  // The offsets centre the box on the origin: for l = 0 and r = 10 the scale is 0.2 and the offset
  // -1, so x = 0 maps to -1 and x = 10 to 1.
  o.At(0, 3) = -(r + l) / (r - l);
  o.At(1, 3) = -(t + b) / (t - b);
  o.At(2, 3) = -(f + n) / (f - n);
  return o;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      // The sum goes into a separate result, so both operands stay intact while their entries are
      // still being read.
      float s = 0;
      for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
      r.At(row, c) = s;
    }
  return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
  return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
          At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
          At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
          At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  Vec4 r = *this * Vec4(p, 1);
  // A w near zero has no finite projection, so the undivided coordinates are returned instead of
  // infinities.
  return std::abs(r.w) > 1e-12f ? r.Xyz() / r.w : r.Xyz();
}

Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
  // Dropping w is exact just when the bottom row is 0, 0, 0, 1, as in the matrices TRS makes;
  // projections need MultiplyPoint.
  return (*this * Vec4(p, 1)).Xyz();
}
Vec3 Mat4::MultiplyVector(Vec3 v) const {
  // With w = 0 the translation column drops out, while rotation and scale still apply.
  return (*this * Vec4(v, 0)).Xyz();
}

Mat4 Mat4::Transposed() const {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) r.At(row, c) = At(c, row);
  return r;
}

Mat4 Mat4::Inverse() const {
  // Cofactor expansion; the matrices we invert are well conditioned (camera and object transforms).
  const float* a = m;
  // Holds the cofactors already transposed, so dividing by the determinant is all that remains.
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along a[0] to a[3], reusing the four cofactors that belong to them.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // A determinant this close to zero yields the identity, with no sign of failure to the caller.
  // The limit is absolute: a uniform scale of 1e-7 has a determinant of about 1e-21 and falls
  // under it.
  if (std::abs(det) < 1e-20f) return r;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

}  // namespace engine
