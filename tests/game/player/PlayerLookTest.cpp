/*
 * Draws four of the player rigs with the real renderer and compares colours read from the captured
 * frames. For each rig the test selects the gun, runs a few frames, captures the picture and
 * projects a point on the gun to the screen to find where to read. That colour must differ from
 * the floor's and from those of the rigs before it. The pictures are saved in the temporary
 * directory, and a failed comparison names the file.
 */
#include <cstdlib>
#include <filesystem>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/OffscreenRender.h"

using engine::Color;
using engine::Vec3;

namespace {

// The player rigs through the real renderer on SDL's offscreen driver, seen from the gameplay camera.
class PlayerLookTest : public testsupport::PlayerFixture {
 protected:
  void SetUp() override {
    // SDL picks its driver when video starts, so this must be set before the renderer is opened.
    // The last argument replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    PlayerFixture::SetUp();
    // The settings are shared by the whole process, so they return to their defaults to keep an
    // earlier test's values out of the colours.
    engine::RenderSettings::Current() = engine::RenderSettings();
    // Only stored here. It runs at the end of the scene build, when `floor` is no longer null.
    extra = [this] {
      floor->AddComponent<engine::MeshRenderer>(engine::Mesh::RoundedBox({20, 1, 60}, 0.08f),
                                                engine::Material::Create(Color::FromHex(0xf2e3c6)));
      auto* sun = engine::GameObject::Create("Sun");
      sun->GetTransform().SetEulerAngles({50, -30, 0});
      sun->AddComponent<engine::Light>();
    };
  }
};

}  // namespace

TEST_F(PlayerLookTest, EachRigShowsItsOwnGunInFrontOfTheGameplayCamera) {
  Open();
  engine::RenderModule& renderer = testsupport::OpenOffscreenRenderer(engine);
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
    // At zero or below the point is not in front of the camera and its screen position is
    // meaningless, so the test stops before reading a colour there.
    ASSERT_GT(onScreen.z, 0) << "in front of the camera";
    const Color body = testsupport::Patch(frame, onScreen);
    EXPECT_GT(testsupport::Difference(body, ground), 0.25f)
        << "the gun stands out from the floor in " << path;
    for (Color other : bodies)
      EXPECT_GT(testsupport::Difference(body, other), 0.2f) << "each gun looks different: " << path;
    // Added after the comparisons, so no colour meets itself; four rigs give 0 + 1 + 2 + 3 = 6
    // pairs.
    bodies.push_back(body);
  }
}
