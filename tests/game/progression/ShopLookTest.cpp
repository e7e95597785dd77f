/*
 * Renders level 1 offscreen and captures three frames: the start screen, the shop with its 3D gun,
 * and the shop with the gun cleared. The gun's position is projected to the screen once, and the
 * same small patch of pixels there is compared between the frames. The frames are also saved as
 * PNG files in the test's temporary directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/RenderLayer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/UiRenderer.h"
#include "game/progression/ShopManager.h"
#include "tests/game/LevelFixture.h"
#include "tests/support/OffscreenRender.h"

using engine::Color;
using engine::Vec3;

namespace {

// The shop through the real renderer on SDL's offscreen driver, its panels drawn.
class ShopLookTest : public testsupport::LevelFixture {
 protected:
  void SetUp() override {
    // SDL reads this when its video starts, so it has to be set before the test opens the
    // renderer.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    LevelFixture::SetUp();
    engine::RenderSettings::Current() = engine::RenderSettings();
    engine::RegisterRenderLayer(&ui);
  }
  // The layer was registered by address, so it has to be taken out before the fixture destroys it.
  void TearDown() override { engine::UnregisterRenderLayer(&ui); }

  engine::ui::UiRenderer ui;

  static void Save(const engine::Image& frame, const std::string& name) {
    ASSERT_EQ(engine::SavePng(frame, (std::filesystem::path(testing::TempDir()) / name).string()), "");
  }
};

}  // namespace

TEST_F(ShopLookTest, TheGunPreviewShowsBehindTheShopPanel) {
  engine::RenderModule& renderer = testsupport::OpenOffscreenRenderer(engine);
  Open(1);
  Settle();
  Seconds(1.2);
  const engine::Image start = renderer.CaptureFrame();
  Save(start, "shop_look_start.png");

  Press(*Ui().shopBtn);
  Seconds(0.4);
  const engine::Image shop = renderer.CaptureFrame();
  Save(shop, "shop_look_shop.png");
  game::ShopManager& manager = *game::ShopManager::Instance;
  ASSERT_TRUE(manager.ShopGun3D[0]->ActiveInHierarchy());
  const Vec3 gun = Ui().ShopCamera->WorldToScreenPoint(manager.ShopGun3D[0]->GetTransform().Position());
  ASSERT_GT(gun.z, 0) << "in front of the shop camera";
  // Screen points start at the bottom left, so a larger y is higher up.
  ASSERT_GT(gun.y, shop.Height() / 2.0f) << "above the lists";
  // Radius 3 averages 7 x 7 = 49 pixels, and Difference adds up the gaps of three channels.
  EXPECT_GT(testsupport::Difference(testsupport::Patch(shop, gun, 3), testsupport::Patch(start, gun, 3)),
            0.25f)
      << "the shop differs from the start screen";

  manager.Clear3DGun();
  Frames(1);
  const engine::Image empty = renderer.CaptureFrame();
  Save(empty, "shop_look_without_gun.png");
  EXPECT_GT(testsupport::Difference(testsupport::Patch(shop, gun, 3), testsupport::Patch(empty, gun, 3)),
            0.2f)
      << "the 3D gun shows in the window";
}
