#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RopeRenderer.h"
#include "engine/render/Screenshot.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// The real renderer on SDL's offscreen driver (EGL with software GL, no display needed). A machine
// where it cannot make a GL context fails these tests: rendering is part of what they check.
class RenderSmokeTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Screen::SetSize(720, 1280);
    RenderSettings::Current() = RenderSettings();
  }
  void TearDown() override {
    Screen::SetSize(720, 1280);
    Screen::SetOrigin(0, 0);
  }

  RenderModule& OpenRenderer() {
    std::string error;
    std::shared_ptr<Window> window = Window::Open({}, error);
    if (!window) ADD_FAILURE() << "SDL's offscreen driver gives no GL 3.3 window here: " << error;
    if (!window) throw std::runtime_error(error);
    int w, h;
    window->DrawableSize(w, h);
    Screen::SetSize(w, h);
    return engine.AddModule<RenderModule>(window);
  }

  // Mean colour of the (2r+1)² pixels around (x, y), y counted from the top.
  static Color Patch(const Image& image, int x, int y, int r = 3) {
    Color sum(0, 0, 0, 0);
    int n = 0;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx, ++n) sum = sum + image.GetPixel(x + dx, y + dy);
    return sum * (1.0f / n);
  }
  static Color At(const Image& image, Vec3 screen, int r = 3) {
    return Patch(image, static_cast<int>(screen.x), image.Height() - 1 - static_cast<int>(screen.y), r);
  }
};

}  // namespace

TEST_F(RenderSmokeTest, LitSceneWithParticlesAndRopeShowsWhereTheCameraSaysAndSaves) {
  Camera* camera = nullptr;
  GameObject* target = nullptr;
  RopeRenderer* rope = nullptr;
  ParticleSystem* sparks = nullptr;
  LoadScene([&](Scene&) {
    camera = rendertest::MakeCamera({0, 7, -12}, {0, 1, 2});
    rendertest::MakeSun();
    rendertest::MakeBox("Ground", {0, -0.25f, 40}, {120, 0.5f, 120}, Color::FromHex(0xf2e3c6));
    target = rendertest::MakeBox("Target", {0, 1, 0}, {2, 2, 2}, Color::FromHex(0xe8322c));
    rendertest::MakeBox("Blue", {-4, 1.5f, 4}, {2, 3, 2}, Color::FromHex(0x2f7bf0));
    rendertest::MakeBox("Green", {4, 0.75f, 3}, {1.5f, 1.5f, 1.5f}, Color::FromHex(0x3cc25a));
    rendertest::MakeBox("Gold", {1.5f, 0.5f, 8}, {1, 1, 1}, Color::FromHex(0xffc21a));
    auto* ropeObject = GameObject::Create("Rope");
    rope = ropeObject->AddComponent<RopeRenderer>(Material::Create(Color::FromHex(0xff3fb4)), 0.12f);
    std::vector<Vec3> points;
    for (int i = 0; i <= 12; ++i) {
      float t = i / 12.0f;
      points.push_back({-4 + 8 * t, 3.5f - 1.2f * std::sin(t * kPi), 1});
    }
    rope->SetPoints(points);
    auto* fx = GameObject::Create("Sparks");
    fx->GetTransform().SetPosition({4, 2.5f, 3});
    sparks = fx->AddComponent<ParticleSystem>();
    sparks->Settings().bursts = {{0, 60}};
    sparks->Settings().lifetime = 3;
    sparks->Settings().speed = {0.5f, 1.5f};
    sparks->Settings().size = {0.3f, 0.5f};
    sparks->Settings().endSize = 1;
    sparks->SetStartColor(Color::FromHex(0xfff35c));
    fx->AddComponent<ParticleEffect>();
  });
  // Where the camera says things are, worked out headless before any window exists.
  Vec3 targetOnScreen = camera->WorldToScreenPoint(target->GetTransform().Position() + Vec3(0, 0, -1));
  Vec3 ropeOnScreen = camera->WorldToScreenPoint(rope->Points()[6]);
  Vec3 skyOnScreen{360, 1250, 0};

  RenderModule& renderer = OpenRenderer();
  Frames(10);
  Image frame = renderer.CaptureFrame();
  ASSERT_EQ(frame.Width(), 720);
  ASSERT_EQ(frame.Height(), 1280);
  // Windowed, the mapping is the same numbers.
  Vec3 again = camera->WorldToScreenPoint(target->GetTransform().Position() + Vec3(0, 0, -1));
  EXPECT_EQ(again, targetOnScreen);

  std::string path = (std::filesystem::path(testing::TempDir()) / "render_smoke.png").string();
  ASSERT_EQ(SavePng(frame, path), "");
  int w = 0, h = 0, channels = 0;
  unsigned char* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(png, nullptr) << "the screenshot does not read back: " << path;
  Image saved(w, h);
  std::copy_n(png, static_cast<size_t>(w) * h * 4, saved.Pixels().begin());
  stbi_image_free(png);

  // Not blank or uniform: plenty of different colours and a real spread of brightness.
  float minLum = 1, maxLum = 0;
  for (int y = 0; y < h; y += 8)
    for (int x = 0; x < w; x += 8) {
      Color c = saved.GetPixel(x, y);
      float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
      minLum = std::min(minLum, lum);
      maxLum = std::max(maxLum, lum);
    }
  EXPECT_GT(maxLum - minLum, 0.35f);

  Color red = At(saved, targetOnScreen);
  EXPECT_GT(red.r, 0.45f) << "target box colour " << red.r << "," << red.g << "," << red.b;
  EXPECT_LT(red.g, 0.35f);
  EXPECT_LT(red.b, 0.35f);
  Color ropeColour = At(saved, ropeOnScreen, 1);
  EXPECT_GT(ropeColour.r, 0.5f) << "rope " << ropeColour.r << "," << ropeColour.g << "," << ropeColour.b;
  EXPECT_GT(ropeColour.b, ropeColour.g + 0.15f);
  Color sky = At(saved, skyOnScreen);
  EXPECT_GT(sky.b, sky.r + 0.2f) << "sky " << sky.r << "," << sky.g << "," << sky.b;

  // The sparks show as yellow around their emitter.
  Vec3 fxOnScreen = camera->WorldToScreenPoint({4, 2.5f, 3});
  int yellow = 0;
  for (int dy = -60; dy <= 60; ++dy)
    for (int dx = -60; dx <= 60; ++dx) {
      Color c =
          saved.GetPixel(static_cast<int>(fxOnScreen.x) + dx, h - 1 - static_cast<int>(fxOnScreen.y) + dy);
      if (c.r > 0.8f && c.g > 0.75f && c.b < 0.55f) ++yellow;
    }
  EXPECT_GT(yellow, 200);
  EXPECT_GT(renderer.LastFrameStats().particles, 0);
}

TEST_F(RenderSmokeTest, HundredsOfPartsDrawInAFewInstancedCalls) {
  LoadScene([&](Scene&) {
    rendertest::MakeCamera({0, 20, -30}, {0, 0, 0});
    rendertest::MakeSun();
    const Color palette[] = {Color::FromHex(0xe8322c), Color::FromHex(0x2f7bf0), Color::FromHex(0x3cc25a)};
    auto box = Mesh::Box();
    std::shared_ptr<Material> materials[3];
    for (int i = 0; i < 3; ++i) materials[i] = Material::Create(palette[i]);
    for (int i = 0; i < 300; ++i) {
      auto* o = GameObject::Create("Part");
      o->GetTransform().SetPosition({static_cast<float>(i % 20) - 10, 0, static_cast<float>(i / 20)});
      o->AddComponent<MeshRenderer>(box, materials[i % 3]);
    }
  });
  RenderModule& renderer = OpenRenderer();
  Frames(2);
  const auto& stats = renderer.LastFrameStats();
  EXPECT_EQ(stats.instances, 300);
  // Sky, three colour batches and one shadow batch.
  EXPECT_LE(stats.drawCalls, 5);
}

// A window of another shape than the game's: the game draws in its 9:16 area in the middle and the bars
// beside it are black; a picture holds the game's area alone.
TEST_F(RenderSmokeTest, AWiderWindowShowsTheGameBetweenBlackBars) {
  std::string error;
  std::shared_ptr<Window> window = Window::Open({.width = 1000, .height = 1280}, error);
  ASSERT_TRUE(window) << error;
  int w, h;
  window->DrawableSize(w, h);
  ASSERT_EQ(w, 1000);
  const IntRect area = FitGameArea(w, h);
  Screen::SetSize(area.width, area.height);
  Screen::SetOrigin(area.x, area.y);
  engine.AddModule<RenderModule>(window);
  LoadScene([&](Scene&) {
    Camera* camera = rendertest::MakeCamera({0, 0, -10}, {0, 0, 0});
    camera->SetClearMode(Camera::Clear::SolidColor);
    camera->SetBackgroundColor(Color::FromHex(0x3cc25a));
  });
  Frames(1);
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
  glReadPixels(0, h / 2, w, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
  auto green = [&](int x) { return row[x * 4 + 1] > 150 && row[x * 4] < 100; };
  auto black = [&](int x) { return row[x * 4] < 5 && row[x * 4 + 1] < 5 && row[x * 4 + 2] < 5; };
  EXPECT_TRUE(black(10) && black(area.x - 1) && black(w - 10)) << "the bars";
  EXPECT_TRUE(green(area.x) && green(w / 2) && green(area.x + area.width - 1)) << "the game's area";
  const Image picture = engine.GetModule<RenderModule>()->CaptureFrame();
  EXPECT_EQ(picture.Width(), 720);
  EXPECT_EQ(picture.Height(), 1280);
  EXPECT_GT(picture.GetPixel(2, 640).g, 0.6f);
}

// Frames run without drawing (the frames on the way to a picture) draw nothing, and the next drawn frame
// shows the scene as it is by then.
TEST_F(RenderSmokeTest, FramesRunWithoutDrawingLeaveNothingBehind) {
  RenderModule& renderer = OpenRenderer();
  Camera* camera = nullptr;
  GameObject* box = nullptr;
  LoadScene([&](Scene&) {
    camera = rendertest::MakeCamera({0, 0, -10}, {0, 0, 0});
    camera->SetClearMode(Camera::Clear::SolidColor);
    camera->SetBackgroundColor(Color::FromHex(0x2f7bf0));
    rendertest::MakeSun({0, 0, 0});
    box = rendertest::MakeBox("Box", {0, 0, 0}, {3, 3, 3}, Color::FromHex(0xe8322c));
  });
  Frames(1);
  const Vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
  EXPECT_GT(At(renderer.CaptureFrame(), centre).r, 0.5f) << "the box in the middle";
  EXPECT_GT(renderer.LastFrameStats().drawCalls, 0);

  renderer.SetDrawing(false);
  box->GetTransform().SetPosition({0, 20, 0});
  Frames(3);
  EXPECT_GT(At(renderer.CaptureFrame(), centre).r, 0.5f) << "not drawn again";

  renderer.SetDrawing(true);
  Frames(1);
  const Color now = At(renderer.CaptureFrame(), centre);
  EXPECT_LT(now.r, 0.4f);
  EXPECT_GT(now.b, 0.7f) << "the box has gone up out of sight";
}

// F11's fullscreen and back: the window comes back at the size and place it had, which is also what the
// game remembers while it is fullscreen.
TEST_F(RenderSmokeTest, FullscreenAndBackKeepsTheWindowsPlacement) {
  std::string error;
  std::shared_ptr<Window> window = Window::Open({.width = 540, .height = 960}, error);
  ASSERT_TRUE(window) << error;
  const IntRect before = window->Placement();
  EXPECT_EQ(before.width, 540);
  EXPECT_FALSE(window->Fullscreen());
  window->ToggleFullscreen();
  EXPECT_TRUE(window->Fullscreen());
  EXPECT_EQ(window->Placement(), before);
  window->ToggleFullscreen();
  EXPECT_FALSE(window->Fullscreen());
  int w, h;
  window->WindowSize(w, h);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
}

// Without a size of its own the window is the largest of the game's shape that fits the display, or
// where the last run left it while that still lies on a display.
TEST_F(RenderSmokeTest, TheWindowFitsTheDisplayOrOpensWhereItWasLeft) {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  const IntRect display{usable.x, usable.y, usable.w, usable.h};
  const IntRect fitted = FitWindow(display);
  const IntRect inside{display.x + 10, display.y + 10, fitted.width / 2, fitted.height / 2};
  const IntRect outside{display.x + display.width + 100, display.y, fitted.width, fitted.height};
  struct Case {
    std::optional<IntRect> remembered;
    IntRect opens;
  } cases[] = {{std::nullopt, fitted}, {inside, inside}, {outside, fitted}};
  for (const Case& c : cases) {
    std::string error;
    std::shared_ptr<Window> window = Window::Open({.fitDisplay = true, .remembered = c.remembered}, error);
    ASSERT_TRUE(window) << error;
    const IntRect at = window->Placement();
    EXPECT_EQ(at.width, c.opens.width);
    EXPECT_EQ(at.height, c.opens.height);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
