/*
 * Checks the camera's mapping between world and screen points, its rays, and the choice and order
 * of cameras. Each test starts from a 720x1280 screen and one camera at (2, 5, -10) looking at (0,
 * 1, 0). The z of a screen point is its depth along the camera's forward axis, not its distance
 * from the camera.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class CameraTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    Screen::SetSize(720, 1280);
    LoadScene([&](Scene&) { camera = rendertest::MakeCamera({2, 5, -10}, {0, 1, 0}); });
  }
  // The screen size is static and outlives the test, so a test that changes it must not pass it
  // on.
  void TearDown() override { Screen::SetSize(720, 1280); }
  Camera* camera = nullptr;
};

void ExpectNear(Vec3 a, Vec3 b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
  const Vec3 screens[] = {{0, 0, 10}, {360, 640, 10}, {719, 1279, 0.5f}, {100, 1000, 55}};
  // This tolerance is in pixels for x and y; the one for the way back is in world units.
  for (Vec3 s : screens) ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(s)), s, 2e-3f);
  const Vec3 worlds[] = {{0, 1, 0}, {-3, 0, 4}, {2.5f, 7, 20}};
  for (Vec3 w : worlds) ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(w)), w, 1e-3f);
}

TEST_F(CameraTest, ScreenCentreAtDepthLiesOnTheForwardAxis) {
  Vec3 p = camera->ScreenToWorldPoint({360, 640, 10});
  ExpectNear(p, camera->GetTransform().Position() + camera->GetTransform().Forward() * 10, 1e-4f);
  // The look-at target is straight ahead, so it shows at the centre.
  Vec3 s = camera->WorldToScreenPoint({0, 1, 0});
  EXPECT_NEAR(s.x, 360, 1e-2);
  EXPECT_NEAR(s.y, 640, 1e-2);
}

TEST_F(CameraTest, ScreenEdgesFollowTheFieldOfViewAndOrientation) {
  // Bottom-left origin, y up: the top edge at depth d is d·tan(fov/2) above the axis, right is +X.
  camera->GetTransform().SetPositionAndRotation({0, 0, 0}, Quat::Identity());
  camera->SetFieldOfView(90);
  // At 90 degrees tan(fov/2) is 1, so the top edge at depth 4 is 4 up. The field of view is
  // vertical, and width follows the aspect: 4 · 720/1280 = 2.25 to the right edge.
  ExpectNear(camera->ScreenToWorldPoint({360, 1280, 4}), {0, 4, 4}, 1e-4f);
  ExpectNear(camera->ScreenToWorldPoint({720, 640, 4}), {4 * 720.0f / 1280, 0, 4}, 1e-4f);
  ExpectNear(camera->ScreenToWorldPoint({0, 0, 2}), {-2 * 720.0f / 1280, -2, 2}, 1e-4f);
}

TEST_F(CameraTest, ViewportAndScreenSizeShapeTheMapping) {
  // The lower right quarter of the screen. Its centre is at 0.75 of the width and 0.25 of the
  // height: (540, 320) now, and (810, 480) once the screen is 1080x1920.
  camera->SetViewport({0.5f, 0, 0.5f, 0.5f});
  Vec3 centre = camera->GetTransform().Position() + camera->GetTransform().Forward() * 10;
  Vec3 s = camera->WorldToScreenPoint(centre);
  EXPECT_NEAR(s.x, 540, 1e-2);
  EXPECT_NEAR(s.y, 320, 1e-2);
  Screen::SetSize(1080, 1920);
  s = camera->WorldToScreenPoint(centre);
  EXPECT_NEAR(s.x, 810, 1e-2);
  EXPECT_NEAR(s.y, 480, 1e-2);
}

TEST_F(CameraTest, RayStartsOnTheNearPlaneAndPassesThroughThePoint) {
  Ray ray = camera->ScreenPointToRay({200, 900});
  Vec3 far = camera->ScreenToWorldPoint({200, 900, 30});
  EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, camera->NearClip(), 1e-4);
  // The dot product is the distance along the ray only for a direction of unit length, which the
  // last check confirms.
  float along = Vec3::Dot(far - ray.origin, ray.direction);
  ExpectNear(ray.GetPoint(along), far, 1e-3f);
  EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-5);
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraAndCamerasSortByDepth) {
  EXPECT_EQ(Camera::Main(), camera);
  auto* other = GameObject::Create("Preview")->AddComponent<Camera>();
  other->SetDepth(-1);
  EXPECT_EQ(Camera::Main(), camera);
  ASSERT_EQ(Camera::AllCameras().size(), 2u);
  EXPECT_EQ(Camera::AllCameras()[0], other);
  // Main becomes null although the other camera is still enabled: there is no falling back to a
  // camera that is not the main one.
  camera->GetGameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  EXPECT_EQ(Camera::AllCameras().size(), 1u);
}
