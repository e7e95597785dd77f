/*
 * Stands a jointed ragdoll on level ground in a running engine and checks that its joint drives
 * hold, turn, drop and raise it. Each test gets a fresh ragdoll from SetUp and lets it settle for
 * a second before measuring. A callback given to Run samples every frame, so the worst moment of
 * the span is judged and not just the last pose.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RagdollFixture.h"

using namespace engine;
using namespace testsupport;

namespace {

class RagdollTest : public EngineFixture {
 protected:
  void SetUp() override {
    // The world comes before the scene, because adding a Rigidbody without one throws.
    engine.AddModule<PhysicsWorld>();
    LoadScene([this](Scene&) {
      BuildGround({0, 0, 0});
      ragdoll = BuildRagdoll({0, 0, 0});
    });
  }

  Ragdoll ragdoll;
};

TEST_F(RagdollTest, StandsStillForAMinute) {
  Run(1);
  const Vec3 start = ragdoll.PelvisPosition();
  EXPECT_NEAR(start.y, 1.0f, 0.05f);
  float drift = 0, tilt = 0, headStep = 0;
  Vec3 head = ragdoll.Body(kHead).Position();
  Run(60, [&] {
    drift = std::max(drift, Vec3::Distance(ragdoll.PelvisPosition(), start));
    tilt = std::max(tilt, ragdoll.Tilt());
    const Vec3 now = ragdoll.Body(kHead).Position();
    headStep = std::max(headStep, Vec3::Distance(now, head));
    head = now;
  });
  EXPECT_LT(drift, 0.03f);
  EXPECT_LT(tilt, 2.0f);
  EXPECT_LT(headStep, 0.005f);  // per frame: no visible jitter
}

TEST_F(RagdollTest, NewRootTargetTurnsIt) {
  Run(1);
  ragdoll.Joint(kRoot).SetTargetRotation(Quat::Euler(0, 90, 0));
  Run(2);
  // The target q pulls the root towards q⁻¹ relative to its rest (facing +Z).
  const Vec3 forward = ragdoll.Body(kRoot).Rotation() * Vec3::Forward();
  EXPECT_LT(Vec3::Angle(forward, Vec3::Left()), 5.0f);
  EXPECT_GT(ragdoll.PelvisPosition().y, 0.85f);
  EXPECT_LT(ragdoll.Tilt(), 10.0f);
}

TEST_F(RagdollTest, RootVelocityWalksItForward) {
  Run(1);
  const Vec3 start = ragdoll.PelvisPosition();
  constexpr float kSpeed = 1.5f;
  float lowest = 10, tilt = 0;
  Run(4, [&] {
    Rigidbody& root = ragdoll.Body(kRoot);
    const Vec3 f = root.GetTransform().Forward() * kSpeed;
    // Only the horizontal part is driven, anew each frame; keeping y lets gravity and the ground
    // contact go on acting.
    root.SetVelocity({f.x, root.Velocity().y, f.z});
    lowest = std::min(lowest, ragdoll.PelvisPosition().y);
    tilt = std::max(tilt, ragdoll.Tilt());
  });
  const Vec3 moved = ragdoll.PelvisPosition() - start;
  // Unhindered it would cover 1.5 * 4 = 6, so at least 3 must remain.
  EXPECT_GT(moved.z, 0.5f * kSpeed * 4);
  EXPECT_LT(std::abs(moved.x), 0.3f);
  EXPECT_GT(lowest, 0.8f);
  EXPECT_LT(tilt, 15.0f);
}

TEST_F(RagdollTest, WeakDrivesDropItAndPresetsStandItUp) {
  Run(1);
  ApplyRagdollDrives(ragdoll);
  float lowest = 10;
  double fallTime = -1, t = 0;
  Run(3, [&] {
    t += 1.0 / 60;
    lowest = std::min(lowest, ragdoll.PelvisPosition().y);
    // Keeps the first crossing only; if there is none, fallTime stays -1 and the check after the
    // run fails.
    if (fallTime < 0 && ragdoll.PelvisPosition().y < 0.5f) fallTime = t;
  });
  EXPECT_GE(fallTime, 0);
  EXPECT_LT(fallTime, 3.0);

  ApplyBalancedDrives(ragdoll);
  float peak = 0;
  double upTime = -1;
  t = 0;
  Run(4, [&] {
    t += 1.0 / 60;
    peak = std::max(peak, ragdoll.PelvisPosition().y);
    if (upTime < 0 && ragdoll.PelvisPosition().y > 0.85f && ragdoll.Tilt() < 10) upTime = t;
  });
  EXPECT_GE(upTime, 0);
  // Standing height is about 1, so a peak of 1.5 would mean that the drives threw it up.
  EXPECT_LT(peak, 1.5f);
  EXPECT_NEAR(ragdoll.PelvisPosition().y, 1.0f, 0.1f);
  EXPECT_LT(ragdoll.Tilt(), 5.0f);
}

}  // namespace
