#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Window.h"
#include "engine/render/RenderLayer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/UiRenderer.h"
#include "game/progression/ShopManager.h"
#include "tests/game/LevelFixture.h"

using engine::Color;
using engine::Vec3;

namespace {

// The shop through the real renderer on SDL's offscreen driver, its panels drawn.
class ShopLookTest : public testsupport::LevelFixture {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    LevelFixture::SetUp();
    engine::RenderSettings::Current() = engine::RenderSettings();
    engine::RegisterRenderLayer(&ui);
  }
  void TearDown() override { engine::UnregisterRenderLayer(&ui); }

  engine::ui::UiRenderer ui;

  engine::RenderModule& OpenRenderer() {
    std::string error;
    std::shared_ptr<engine::Window> window = engine::Window::Open({}, error);
    if (!window) throw std::runtime_error("SDL's offscreen driver gives no GL 3.3 window here: " + error);
    int w, h;
    window->DrawableSize(w, h);
    engine::Screen::SetSize(w, h);
    return engine.AddModule<engine::RenderModule>(window);
  }

  static Color Patch(const engine::Image& image, Vec3 screen, int r = 3) {
    Color sum(0, 0, 0, 0);
    int n = 0;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx, ++n)
        sum = sum + image.GetPixel(static_cast<int>(screen.x) + dx,
                                   image.Height() - 1 - static_cast<int>(screen.y) + dy);
    return sum * (1.0f / static_cast<float>(n));
  }
  static float Difference(Color a, Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }
  static void Save(const engine::Image& frame, const std::string& name) {
    ASSERT_EQ(engine::SavePng(frame, (std::filesystem::path(testing::TempDir()) / name).string()), "");
  }
};

}  // namespace

TEST_F(ShopLookTest, TheGunPreviewShowsBehindTheShopPanel) {
  engine::RenderModule& renderer = OpenRenderer();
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
  ASSERT_GT(gun.y, shop.Height() / 2.0f) << "above the lists";
  EXPECT_GT(Difference(Patch(shop, gun), Patch(start, gun)), 0.25f)
      << "the shop differs from the start screen";

  manager.Clear3DGun();
  Frames(1);
  const engine::Image empty = renderer.CaptureFrame();
  Save(empty, "shop_look_without_gun.png");
  EXPECT_GT(Difference(Patch(shop, gun), Patch(empty, gun)), 0.2f) << "the 3D gun shows in the window";
}
