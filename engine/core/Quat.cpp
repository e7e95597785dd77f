/*
 * Builds, blends, compares and takes apart rotations held as unit quaternions, in degrees. Most
 * constructors come down to AngleAxis or, for a pair of directions, to FromBasis. Slerp and
 * RotateTowards only choose the fraction that SlerpUnclamped then applies. Because q and -q are
 * the same rotation, blends and comparisons correct for the sign of Dot. The vector turn at the
 * end takes its limit in radians and converts it for AngleAxis.
 */
#include "engine/core/Quat.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Any unit vector perpendicular to `v`.
Vec3 AnyPerpendicular(Vec3 v) {
  // The helper must not be nearly parallel to v, or the cross product would vanish: (1, 0, 0)
  // takes Up, (0, 1, 0) takes Right.
  Vec3 other = std::abs(v.x) < 0.9f ? Vec3::Right() : Vec3::Up();
  return Vec3::Cross(v, other).Normalized();
}

Quat FromBasis(Vec3 r, Vec3 u, Vec3 f) {
  // Columns r, u, f of a rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // The trace equals 4w² - 1, so a positive one means w is large enough to divide by; the identity
  // has trace 3, s = 4, w = 1. Otherwise the largest of x, y and z becomes the divisor.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  if (n.SqrMagnitude() < kEpsilon) return Identity();
  // The components hold half the angle: 90 degrees about Up gives y = sin 45 = 0.707 and w = cos
  // 45 = 0.707.
  float half = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrMagnitude() < kEpsilon) return Identity();
  Vec3 r = Vec3::Cross(up, f).Normalized();
  // With forward along up, nothing fixes the roll, so any perpendicular serves as the right axis.
  if (r.SqrMagnitude() < kEpsilon) r = AnyPerpendicular(f);
  Vec3 u = Vec3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.Normalized(), b = to.Normalized();
  float d = Vec3::Dot(a, b);
  if (d > 1 - kEpsilon) return Identity();
  // Opposite vectors have no cross product to turn about, but a half turn about any perpendicular
  // joins them.
  if (d < -1 + kEpsilon) return AngleAxis(180, AnyPerpendicular(a));
  return AngleAxis(Vec3::Angle(a, b), Vec3::Cross(a, b));
}

Quat Quat::SlerpUnclamped(Quat a, Quat b, float t) {
  float d = Dot(a, b);
  // Negating b keeps its rotation but takes the shorter arc: a dot of -0.5 spans 120 degrees
  // between the quaternions, 0.5 only 60.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(theta) nears zero and the divisions below lose precision, so
  // blend in a straight line.
  if (d > 0.9995f)
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
  float theta = std::acos(std::clamp(d, -1.0f, 1.0f));
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Without the flip, q and -q blended at 0.5 would cancel to zero and normalize to the identity.
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .Normalized();
}

float Quat::Angle(Quat a, Quat b) {
  // The dot is the cosine of half the angle, so 0.707 means 90 degrees; the cap keeps rounding
  // from pushing acos out of its domain.
  float d = std::min(std::abs(Dot(a, b)), 1.0f);
  return d > 1 - kEpsilon ? 0.0f : std::acos(d) * 2 * kRad2Deg;
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  // Also keeps the division below from dividing by zero. A limit of 30 over a gap of 90 gives t =
  // 1/3.
  if (angle == 0) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Quat::Inverse() const {
  // Dividing by the squared length makes this the inverse for quaternions that are not unit length
  // too.
  float n = Dot(*this, *this);
  if (n < 1e-12f) return Identity();
  return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::Normalized() const {
  float n = std::sqrt(Dot(*this, *this));
  if (n < 1e-12f) return Identity();
  return {x / n, y / n, z / n, w / n};
}

Vec3 Quat::operator*(Vec3 v) const {
  Vec3 u{x, y, z};
  // Gives q * v * conjugate(q) with two cross products, for unit q only. 90 degrees about Up turns
  // (0, 0, 1) into (1, 0, 0).
  Vec3 t = Vec3::Cross(u, v) * 2.0f;
  return v + t * w + Vec3::Cross(u, t);
}

bool Quat::operator==(const Quat& o) const {
  return std::abs(Dot(*this, o)) > 1 - kEpsilon;
}

Vec3 Quat::EulerAngles() const {
  // Matrix terms of R = Ry(y) * Rx(x) * Rz(z) that isolate each angle.
  float m02 = 2 * (x * z + w * y), m22 = 1 - 2 * (x * x + y * y);
  float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
  float m12 = 2 * (y * z - w * x);
  float m00 = 1 - 2 * (y * y + z * z), m20 = 2 * (x * z - w * y);
  float ax = std::asin(std::clamp(-m12, -1.0f, 1.0f));
  float ay, az;
  // The cosine of x scales all four atan2 arguments, so near 90 degrees they fade to rounding
  // noise.
  if (std::abs(m12) < 0.99999f) {
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: z and y turn about the same axis, so put it all in y.
    ay = std::atan2(-m20, m00);
    az = 0;
  }
  auto wrap = [](float rad) {
    // fmod keeps the sign, so -90 becomes 270. A tiny negative plus 360 can round to 360 itself,
    // which then becomes 0.
    float d = std::fmod(rad * kRad2Deg, 360.0f);
    if (d < 0) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
  };
  return {wrap(ax), wrap(ay), wrap(az)};
}

void Quat::ToAngleAxis(float& degrees, Vec3& axis) const {
  Quat q = Normalized();
  // A negative w would give more than 180 degrees; the flipped sign describes the same rotation
  // the short way.
  if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
  degrees = 2 * std::acos(std::clamp(q.w, -1.0f, 1.0f)) * kRad2Deg;
  float s = std::sqrt(std::max(0.0f, 1 - q.w * q.w));
  axis = s < 1e-6f ? Vec3::Right() : Vec3{q.x / s, q.y / s, q.z / s};
}

Vec3 Vec3::RotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxMagnitude) {
  float cm = current.Magnitude(), tm = target.Magnitude();
  float newMag = cm + std::clamp(tm - cm, -maxMagnitude, maxMagnitude);
  // A vector of almost no length has no direction to turn, so move in a straight line instead.
  if (cm < kEpsilon || tm < kEpsilon) return MoveTowards(current, target, maxMagnitude);
  Vec3 cd = current / cm, td = target / tm;
  float angle = std::acos(std::clamp(Dot(cd, td), -1.0f, 1.0f));
  if (angle <= maxRadians) return td * newMag;
  Vec3 axis = Cross(cd, td);
  // Opposite directions leave the turning plane open; pick one.
  if (axis.SqrMagnitude() < kEpsilon) axis = AnyPerpendicular(cd);
  return (Quat::AngleAxis(maxRadians * kRad2Deg, axis) * cd) * newMag;
}

}  // namespace engine
