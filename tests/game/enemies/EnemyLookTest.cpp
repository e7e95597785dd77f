/*
 * Renders one enemy of each kind and judges the picture by colour: eyes against cheeks, torsos
 * against the platform, and torsos against each other. World points on the bodies are projected
 * through the camera to pixels, and small patches around them are averaged and compared. The
 * window, screen size and renderer must be set up before the scene is captured.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/game/enemies/EnemyScene.h"

using namespace engine;
using namespace game;

namespace enemytest {
namespace {

// The four kinds standing on a platform, seen from where the player stands, through the real renderer on
// SDL's offscreen driver. The picture is kept as enemy_look.png in the test's temporary directory.
class EnemyLookTest : public EnemyScene {
 protected:
  void SetUp() override {
    // SDL reads this variable when its video starts, so it has to be set before the window is
    // opened.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EnemyScene::SetUp();
    RenderSettings::Current() = RenderSettings();
  }

  // Averages a square of (2r + 1) x (2r + 1) pixels, 25 for the default r, so that one odd pixel
  // does not decide a check. Screen y counts up from the bottom and image rows down from the top:
  // in an image 720 high, y = 100 becomes row 619.
  static Color Patch(const Image& image, Vec3 screen, int r = 2) {
    Color sum(0, 0, 0, 0);
    int n = 0;
    const int x = static_cast<int>(screen.x), y = image.Height() - 1 - static_cast<int>(screen.y);
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx, ++n) sum = sum + image.GetPixel(x + dx, y + dy);
    return sum * (1.0f / n);
  }
  // Sums the three channel differences and ignores alpha; black against white gives 3.
  static float Difference(Color a, Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }
};

TEST_F(EnemyLookTest, KindsReadApartWithFacesTowardsThePlayer) {
  std::string error;
  std::shared_ptr<Window> window = Window::Open({}, error);
  ASSERT_TRUE(window) << "SDL's offscreen driver gives no GL 3.3 window here: " << error;
  int w, h;
  window->DrawableSize(w, h);
  Screen::SetSize(w, h);
  RenderModule& renderer = engine.AddModule<RenderModule>(window);

  Camera* camera = rendertest::MakeCamera({0, 5, -8}, {0, 1, 0});
  rendertest::MakeSun();
  rendertest::MakeBox("Platform", {0, -0.5f, 1}, {12, 1, 8}, Color::FromHex(0xe9dcc0));
  // The box above is what the camera sees, and this one carries the enemies. Both have their top
  // at y = 0 and the same size, so the feet meet the visible surface.
  Floor({0, 0, 1}, {12, 1, 8});
  const EnemyKind kinds[] = {EnemyKind::Grunt, EnemyKind::Heavy, EnemyKind::Skeleton, EnemyKind::Boss};
  APRController* aprs[4];
  for (int i = 0; i < 4; ++i) aprs[i] = Spawn({-2.25f + 1.5f * i, 0, 0}, {kinds[i]});
  Run(1.5);
  const Image frame = renderer.CaptureFrame();
  const std::string path = (std::filesystem::path(testing::TempDir()) / "enemy_look.png").string();
  ASSERT_EQ(SavePng(frame, path), "");

  // This point is on the platform behind the row of enemies, which stand at z = 0.
  const Color ground = Patch(frame, camera->WorldToScreenPoint({0, 0, 3.5f}));
  Color torsos[4];
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Transform& head = aprs[i]->Head->GetTransform();
    const Vec3 size = aprs[i]->Head->GetComponent<BoxCollider>()->Size();
    // The eyes stand out from the skin around them, on the side facing the camera.
    const Color eye = Patch(
        frame, camera->WorldToScreenPoint(head.TransformPoint({0.2f * size.x, 0.04f * size.y, size.z / 2})),
        1);
    const Color cheek = Patch(
        frame, camera->WorldToScreenPoint(head.TransformPoint({0.3f * size.x, -0.3f * size.y, size.z / 2})),
        1);
    EXPECT_GT(Difference(eye, cheek), 0.3f);
    torsos[i] = Patch(frame, camera->WorldToScreenPoint(aprs[i]->Body->GetTransform().Position()));
    EXPECT_GT(Difference(torsos[i], ground), 0.25f);
  }
  // Each pair is compared once, six in all, so no two kinds may share a torso colour.
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_GT(Difference(torsos[i], torsos[j]), 0.2f) << i << " " << j;
}

}  // namespace
}  // namespace enemytest
