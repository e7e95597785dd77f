/*
 * Checks how virtual cameras move the main camera. The fixture builds a camera, a player, a second
 * viewpoint and a rig that follows the player; each test changes rigs or targets, runs frames so
 * that the change takes effect, and then compares the camera's position and direction with values
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/tween/Tweens.h"
#include "engine/render/VirtualCamera.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class VirtualCameraTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    LoadScene([&](Scene&) {
      camera = rendertest::MakeCamera({0, 0, 0}, {0, 0, 1});
      player = GameObject::Create("Player");
      player->GetTransform().SetPosition({5, 0, 5});
      view = GameObject::Create("CutSceneView");
      view->GetTransform().SetPosition({-10, 2, 0});
      rig = GameObject::Create("CM vcam")->AddComponent<VirtualCamera>();
      rig->SetFollow(&player->GetTransform());
      rig->SetLookAt(&player->GetTransform());
      // With the unturned player at (5, 0, 5), this puts the camera at (5, 3, -1).
      rig->SetFollowOffset({0, 3, -6});
    });
  }
  void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
  }
  Vec3 CameraPosition() { return camera->GetTransform().Position(); }
  void ExpectLooksAt(Vec3 target) {
    // `target` must differ from the camera's position, or there is no direction to compare. Roll
    // about the view axis is not checked.
    Vec3 toTarget = (target - CameraPosition()).Normalized();
    ExpectNear(camera->GetTransform().Forward(), toTarget, 1e-4f);
  }

  Camera* camera = nullptr;
  GameObject* player = nullptr;
  GameObject* view = nullptr;
  VirtualCamera* rig = nullptr;
};

}  // namespace

TEST_F(VirtualCameraTest, MainCameraSitsAtTheOffsetInTheTargetsFrameAndLooksAtIt) {
  Frames(1);
  ExpectNear(CameraPosition(), {5, 3, -1});
  ExpectLooksAt({5, 0, 5});
  // The target turns to face +X: the offset turns with it, so the camera stays behind.
  player->GetTransform().SetEulerAngles({0, 90, 0});
  player->GetTransform().SetPosition({0, 0, 0});
  Frames(1);
  // A 90 degree turn about Y carries +Z to +X, so the offset (0, 3, -6) becomes (-6, 3, 0).
  ExpectNear(CameraPosition(), {-6, 3, 0});
  ExpectLooksAt({0, 0, 0});
  // A look-at offset frames a point ahead of the target, turned with it like the follow offset.
  rig->SetLookAtOffset({0, 1, 8});
  Frames(1);
  ExpectNear(CameraPosition(), {-6, 3, 0});
  // The same turn takes (0, 1, 8) to (8, 1, 0), while the camera itself stays where it was.
  ExpectLooksAt({8, 1, 0});
}

TEST_F(VirtualCameraTest, TargetsSwitchAndTheOffsetTweensAtAnyTime) {
  Frames(1);
  rig->SetFollow(&view->GetTransform());
  rig->SetLookAt(&view->GetTransform());
  rig->SetFollowOffset({0, 1, -2});
  Frames(1);
  ExpectNear(CameraPosition(), {-10, 3, -2});
  // The tween reads and writes the offset through the rig on each update, so the rig has to
  // outlive it.
  Tweens::To([&] { return rig->FollowOffset(); }, [&](Vec3 v) { rig->SetFollowOffset(v); }, Vec3(0, 1, -12),
             1);
  // Runs a little past the tween's one second, so the end value has been reached: (-10, 2, 0) +
  // (0, 1, -12) = (-10, 3, -12).
  Seconds(1.1);
  ExpectNear(rig->FollowOffset(), {0, 1, -12});
  ExpectNear(CameraPosition(), {-10, 3, -12});
  ExpectLooksAt({-10, 2, 0});
}

TEST_F(VirtualCameraTest, HighestPriorityDrivesAndAGoneTargetLeavesTheCameraInPlace) {
  auto* other = GameObject::Create("Shop vcam")->AddComponent<VirtualCamera>();
  other->SetFollow(&view->GetTransform());
  other->SetFollowOffset({0, 0, -1});
  // The fixture's rig keeps its default priority, which is expected to beat 5 and lose to 20.
  other->SetPriority(5);
  Frames(1);
  ExpectNear(CameraPosition(), {5, 3, -1});
  other->SetPriority(20);
  Frames(1);
  ExpectNear(CameraPosition(), {-10, 2, -1});
  Destroy(view);
  Frames(2);
  EXPECT_EQ(other->Follow(), nullptr);
  // `other` still has the highest priority, so the camera must not jump back to the first rig's
  // (5, 3, -1).
  ExpectNear(CameraPosition(), {-10, 2, -1});
}
