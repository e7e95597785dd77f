/*
 * Checks the engine's vectors, quaternions, matrices and random numbers against hand-worked values
 * and against each other. Angles are in degrees except where a call converts or passes radians,
 * and float results are compared within a tolerance through ExpectNear or EXPECT_NEAR. The tests
 * share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Math, EulerTurnsAxesAsTheConventionSays) {
  struct Case {
    Vec3 euler, input, expected;
  } cases[] = {
      {{0, 90, 0}, Vec3::Forward(), Vec3::Right()},
      {{90, 0, 0}, Vec3::Forward(), Vec3::Down()},
      {{0, 0, 90}, Vec3::Right(), Vec3::Up()},
      // z first, then x, then y: +X goes up under z, stays up under x, stays up under y.
      {{30, 90, 90},
       Vec3::Right(),
       Quat::AngleAxis(90, Vec3::Up()) * (Quat::AngleAxis(30, Vec3::Right()) * Vec3::Up())},
  };
  // In the last case z turns +X to +Y, 30 degrees about x tilts that to (0, 0.866, 0.5), and 90
  // about y carries it to (0.5, 0.866, 0). Another order of turns gives a different vector.
  for (const Case& c : cases) ExpectNear(Quat::Euler(c.euler) * c.input, c.expected);
}

TEST(Math, EulerAnglesRoundTrip) {
  for (Vec3 e : {Vec3{10, 20, 30}, Vec3{80, 300, 5}, Vec3{350, 45, 270}, Vec3{0, 0, 0}}) {
    Quat q = Quat::Euler(e);
    EXPECT_TRUE(Quat::Euler(q.EulerAngles()) == q) << e.x << " " << e.y << " " << e.z;
    // Comparing angle by angle works because the inputs already lie in the reported range of 0 to
    // 360; an input of -10 would come back as 350 and fail here.
    ExpectNear(q.EulerAngles(), e, 1e-2f);
  }
  // Gimbal lock: the angles may differ but must describe the same rotation.
  Quat locked = Quat::Euler(90, 30, 20);
  EXPECT_TRUE(Quat::Euler(locked.EulerAngles()) == locked);
}

TEST(Math, LookRotationPointsForwardAndKeepsUp) {
  Vec3 dir = Vec3{1, 0.5f, -2}.Normalized();
  Quat q = Quat::LookRotation(dir);
  ExpectNear(q * Vec3::Forward(), dir);
  EXPECT_NEAR(Vec3::Dot(q * Vec3::Right(), Vec3::Up()), 0, 1e-5f);  // no roll
  // A level right axis would also fit an upside-down pose, so the up axis is checked as well.
  EXPECT_GT((q * Vec3::Up()).y, 0);
  // Straight up: still a valid rotation.
  ExpectNear(Quat::LookRotation(Vec3::Up()) * Vec3::Forward(), Vec3::Up());
  EXPECT_TRUE(Quat::LookRotation(Vec3::Forward()) == Quat::Identity());
}

TEST(Math, RotateTowardsNeverOvershoots) {
  Quat from = Quat::Identity(), to = Quat::Euler(0, 90, 0);
  Quat step = Quat::RotateTowards(from, to, 30);
  EXPECT_NEAR(Quat::Angle(from, step), 30, 1e-2f);
  EXPECT_NEAR(Quat::Angle(step, to), 60, 1e-2f);
  EXPECT_TRUE(Quat::RotateTowards(from, to, 500) == to);
  // Here the angle is in radians, unlike Quat::RotateTowards. Length moves separately from
  // direction: from 1 towards 2 by at most 0.5 gives 1.5.
  ExpectNear(Vec3::RotateTowards(Vec3::Forward(), Vec3::Right() * 2, 10 * kDeg2Rad, 0.5f),
             Quat::AngleAxis(10, Vec3::Up()) * Vec3::Forward() * 1.5f);
  ExpectNear(Vec3::RotateTowards(Vec3::Forward(), Vec3::Right(), kPi, 5), Vec3::Right());
  ExpectNear(Vec3::MoveTowards({0, 0, 0}, {0, 0, 1}, 5), {0, 0, 1});
}

TEST(Math, RotationEqualityToleratesSignAndTinyError) {
  Quat q = Quat::Euler(10, 20, 30);
  EXPECT_TRUE(q == Quat(-q.x, -q.y, -q.z, -q.w));
  EXPECT_TRUE(q == Quat::Euler(10, 20, 30.01f));
  EXPECT_FALSE(q == Quat::Euler(10, 20, 31));
}

TEST(Math, SlerpAndAngles) {
  Quat a = Quat::Identity(), b = Quat::Euler(0, 120, 0);
  EXPECT_NEAR(Quat::Angle(a, Quat::Slerp(a, b, 0.25f)), 30, 1e-2f);
  EXPECT_TRUE(Quat::Slerp(a, b, 2) == b);  // clamped
  EXPECT_NEAR(Vec3::Angle(Vec3::Forward(), Vec3::Right()), 90, 1e-4f);
  EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Up()), 90, 1e-4f);
  EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), Vec3::Left(), Vec3::Up()), -90, 1e-4f);
  // The short way across the 360 seam is +20, not -340.
  EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20, 1e-4f);
}

TEST(Math, MatricesAgreeWithQuaternionsAndInvert) {
  Vec3 t{1, 2, 3}, s{2, 1, 0.5f};
  Quat r = Quat::Euler(20, 40, 60);
  Mat4 m = Mat4::TRS(t, r, s);
  Vec3 p{0.3f, -1, 2};
  // TRS scales first, then rotates, then translates: Scale(s, p) is (0.6, -1, 1) before the turn.
  ExpectNear(m.MultiplyPoint3x4(p), t + r * Vec3::Scale(s, p));
  ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
  // The projection maps the near and far planes in front of the camera (+Z) to GL depth -1 and 1.
  Mat4 proj = Mat4::Perspective(60, 1, 0.5f, 100);
  EXPECT_NEAR(proj.MultiplyPoint({0, 0, 0.5f}).z, -1, 1e-4f);
  EXPECT_NEAR(proj.MultiplyPoint({0, 0, 100}).z, 1, 1e-4f);
}

TEST(Math, RandomRangesHonourTheirBounds) {
  Random rng(42);
  // These flags show that both ends of the integer range really occur; the bounds checks alone
  // would pass for a generator stuck on 5.
  bool sawLow = false, sawTopMinusOne = false;
  for (int i = 0; i < 2000; ++i) {
    int v = rng.Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    sawLow |= v == 3;
    sawTopMinusOne |= v == 6;
    float f = rng.Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_TRUE(sawLow && sawTopMinusOne);
  // An empty range yields its bound.
  EXPECT_EQ(rng.Range(5, 5), 5);
  Random a(7), b(7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}
