#include <cstdlib>
#include <filesystem>

#include "engine/platform/Window.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "tests/game/player/PlayerFixture.h"

using engine::Color;
using engine::Vec3;

namespace {

// The player rigs through the real renderer on SDL's offscreen driver, seen from the gameplay camera.
class PlayerLookTest : public testsupport::PlayerFixture {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    PlayerFixture::SetUp();
    engine::RenderSettings::Current() = engine::RenderSettings();
    extra = [this] {
      floor->AddComponent<engine::MeshRenderer>(engine::Mesh::RoundedBox({20, 1, 60}, 0.08f),
                                                engine::Material::Create(Color::FromHex(0xf2e3c6)));
      auto* sun = engine::GameObject::Create("Sun");
      sun->GetTransform().SetEulerAngles({50, -30, 0});
      sun->AddComponent<engine::Light>();
    };
  }

  engine::RenderModule& OpenRenderer() {
    std::string error;
    std::shared_ptr<engine::Window> window = engine::Window::Open({}, error);
    if (!window) throw std::runtime_error("SDL's offscreen driver gives no GL 3.3 window here: " + error);
    int w, h;
    window->DrawableSize(w, h);
    engine::Screen::SetSize(w, h);
    return engine.AddModule<engine::RenderModule>(window);
  }

  static Color Patch(const engine::Image& image, Vec3 screen, int r = 2) {
    Color sum(0, 0, 0, 0);
    int n = 0;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx, ++n)
        sum = sum + image.GetPixel(static_cast<int>(screen.x) + dx,
                                   image.Height() - 1 - static_cast<int>(screen.y) + dy);
    return sum * (1.0f / n);
  }
  static float Difference(Color a, Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }
};

}  // namespace

TEST_F(PlayerLookTest, EachRigShowsItsOwnGunInFrontOfTheGameplayCamera) {
  Open();
  engine::RenderModule& renderer = OpenRenderer();
  const Color ground = Color::FromHex(0xf2e3c6);
  std::vector<Color> bodies;
  for (int id : {0, 3, 8, 13}) {
    SCOPED_TRACE(id);
    Manager().JustSelectGun(id);
    Frames(3);
    engine::Image frame = renderer.CaptureFrame();
    const std::string path =
        (std::filesystem::path(testing::TempDir()) / ("player_rig_" + std::to_string(id) + ".png")).string();
    ASSERT_EQ(engine::SavePng(frame, path), "");
    // A point on the side of the gun's body, just behind where the barrel starts.
    const Vec3 onScreen = engine::Camera::Main()->WorldToScreenPoint(
        Gun().gunRecoil->GetTransform().TransformPoint({0.08f, 0, 0.1f}));
    ASSERT_GT(onScreen.z, 0) << "in front of the camera";
    const Color body = Patch(frame, onScreen);
    EXPECT_GT(Difference(body, ground), 0.25f) << "the gun stands out from the floor in " << path;
    for (Color other : bodies)
      EXPECT_GT(Difference(body, other), 0.2f) << "each gun looks different: " << path;
    bodies.push_back(body);
  }
}
