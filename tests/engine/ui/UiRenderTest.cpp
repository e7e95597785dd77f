/*
 * Draws UI trees into an offscreen GL target and checks the result by sampling pixels. The helpers
 * put images, texts and icons on rects made by the fixture, and siblings made later are drawn over
 * earlier ones. Each test gets a target of the screen's size, builds its canvas, clears, draws the
 * overlay, reads the pixels back and then releases the renderer's GL objects. The first test
 * checks exact places and colours on a small screen, while the second also saves a full demo
 * screen as a picture.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "content/art/Sprites.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "tests/engine/ui/OffscreenGl.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Color;
using engine::Vec2;
using namespace engine::ui;

namespace {

// The result is the largest gap in red, green or blue, and alpha is ignored. With bytes taken over
// 255, 0xe53935 against 0xf4f7ff differs by 0.06 in red but by 202/255, about 0.79, in blue, so
// the result is 0.79 and the two cannot be confused.
float Difference(Color a, Color b) {
  return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

// Pixels are compared with a tolerance: software GL differs in the last bits between machines.
constexpr float kTolerance = 0.06f;

class UiRenderTest : public testsupport::UiFixture {
 protected:
  // The rect is placed by the caller and only gets its look here. One object can take this once,
  // as each call adds another Image.
  Image* Panel(RectTransform* rt, Color color, float radius) {
    auto* image = rt->GetGameObject().AddComponent<Image>();
    image->SetColor(color);
    image->SetCornerRadius(radius);
    return image;
  }
  // The text sits on a child object of its own, centred on the parent plus `position`. It is
  // returned so that callers can chain an outline onto it.
  Text* Label(engine::Component& parent, const std::string& s, float size, Vec2 position, Vec2 box,
              Color color) {
    RectTransform* rt = MakeRect("Text", parent, position, box);
    auto* text = rt->GetGameObject().AddComponent<Text>();
    text->SetText(s);
    text->SetFontSize(size);
    text->SetBold(true);
    text->SetColor(color);
    return text;
  }
  // Corner radius and font size follow from the height: the 460×170 play button gets a radius of
  // 51 and a font size of 71.4. No click counter is passed, so no listener is added.
  Button* GameButton(engine::Component& parent, const std::string& label, Vec2 position, Vec2 size,
                     uint32_t top, uint32_t bottom) {
    Button* button = MakeButton(label, parent, position, size, nullptr);
    auto* image = button->GetGameObject().GetComponent<Image>();
    image->SetColor(Color::FromHex(top));
    image->SetGradient(Color::FromHex(bottom));
    image->SetCornerRadius(size.y * 0.3f);
    image->SetOutline(Color::FromHex(0x1d2030), 6);
    image->SetShadow(Image::Shadow{});
    // As a child made after the button's image, the label is drawn on top of it, 4 units above the
    // middle.
    Text* text = Label(*button, label, size.y * 0.42f, {0, 4}, size, Color::White());
    text->SetOutline(Color::FromHex(0x1d2030), 5);
    text->SetShadow({0, 0, 0, 0.35f}, {0, -5});
    return button;
  }
  // The sprite must not be null, since its name becomes the object's name. Icons are no raycast
  // targets, so a press on one goes to the button underneath.
  Image* Icon(engine::Component& parent, const SpritePtr& sprite, Vec2 position, Vec2 size) {
    RectTransform* rt = MakeRect(sprite->Name(), parent, position, size);
    auto* image = rt->GetGameObject().AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
  }
};

TEST_F(UiRenderTest, DrawsAPanelWithItsButtonWhereItShouldBe) {
  // Half the fixture's size makes a reference unit 1/3 px. This has to match the target and the
  // size given to Overlay; TearDown sets 720×1280 again.
  engine::Screen::SetSize(360, 640);
  testsupport::OffscreenGl& gl = testsupport::OffscreenGl::Get(360, 640);
  ASSERT_TRUE(gl.Ok()) << "no offscreen GL (SDL offscreen driver with EGL and software GL is required): "
                       << gl.Error();
  const Color background = Color::FromHex(0x202840), panel = Color::FromHex(0xf4f7ff),
              red = Color::FromHex(0xe53935);

  Canvas* canvas = MakeCanvas();
  RectTransform* root = MakeRect("Panel", *canvas, {}, {});
  // At 1/3 px per unit the insets of 60 and 200 become 20 and about 67 px, so the panel's corner
  // is near pixel (20, 67).
  root->Stretch(60, 200, 60, 200);
  Panel(root, panel, 80);
  // The centre is 300 units, or 100 px, below the screen's middle. Image rows count downwards, so
  // the button covers columns 80 to 280 and rows 387 to 453.
  RectTransform* button = MakeRect("Button", *root, {0, -300}, {600, 200});
  Panel(button, red, 40);
  Label(*button, "PLAY", 90, {0, 0}, {600, 200}, Color::White());

  UiRenderer renderer;
  gl.Clear(background);
  renderer.Overlay(360, 640);
  engine::Image shot = gl.Read();
  renderer.ReleaseGl();

  // The button is 600x200 units at 1/3 px per unit, 100 units (33 px) below the centre.
  EXPECT_LT(Difference(shot.GetPixel(180 - 85, 320 + 100), red), kTolerance) << "button body";
  EXPECT_LT(Difference(shot.GetPixel(180, 320 - 200), panel), kTolerance) << "panel";
  EXPECT_LT(Difference(shot.GetPixel(5, 5), background), kTolerance) << "outside the panel";
  // This pixel is about 3 px inside the panel's square corner in both directions. The radius of 80
  // units is about 27 px, so the rounding cuts it away and the background must show.
  EXPECT_LT(Difference(shot.GetPixel(23, 69), background), kTolerance) << "the panel's rounded corner is cut";
  // The counted area of 120×40 px lies wholly inside the red button. It must stay there: the
  // panel's 0xf4f7ff is only 11/255, about 0.04, from white and would be counted as lettering.
  // Between 200 and 2400 of the 4800 pixels may be white.
  int white = 0;
  for (int y = 320 + 80; y < 320 + 120; ++y)
    for (int x = 180 - 60; x < 180 + 60; ++x) white += Difference(shot.GetPixel(x, y), Color::White()) < 0.1f;
  EXPECT_GT(white, 200) << "the label is drawn on the button";
  EXPECT_LT(white, 120 * 40 / 2) << "but it is letters, not a block";
}

// The demo screen: coin and level counters, logo, a shop list of guns with locks, a power slider, and
// buttons. Written as a PNG (KNOTSHOT_UI_DEMO_PNG, else the test temp folder) to look at.
TEST_F(UiRenderTest, DemoScreenLooksLikeAFinishedGame) {
  testsupport::OffscreenGl& gl = testsupport::OffscreenGl::Get(720, 1280);
  ASSERT_TRUE(gl.Ok()) << "no offscreen GL (SDL offscreen driver with EGL and software GL is required): "
                       << gl.Error();
  const game::Sprites& art = game::Sprites::Get();
  const Color ink = Color::FromHex(0x1d2030);

  Canvas* canvas = MakeCanvas();
  RectTransform* sky = MakeRect("Background", *canvas, {}, {});
  sky->Stretch();
  Image* bg = Panel(sky, Color::FromHex(0x7cc8ff), 0);
  bg->SetGradient(Color::FromHex(0x3a7bd5));

  // Top bar: coins and level.
  RectTransform* coinBar = MakeRect("Coins", *canvas, {-270, -90}, {420, 110});
  // Anchored to the top centre, the bar's position now counts from the screen's top edge: -90
  // units is 60 px down, and -270 is 180 px left of the middle.
  coinBar->SetAnchor({0.5f, 1});
  Panel(coinBar, Color{0, 0, 0, 0.35f}, 55);
  Icon(*coinBar, art.Coin(), {-150, 0}, {120, 120});
  Label(*coinBar, "1250", 70, {40, 2}, {260, 110}, Color::White())->SetOutline(ink, 5);
  RectTransform* levelBar = MakeRect("Level", *canvas, {270, -90}, {420, 110});
  levelBar->SetAnchor({0.5f, 1});
  Panel(levelBar, Color{0, 0, 0, 0.35f}, 55);
  Label(*levelBar, "Level 5", 66, {0, 2}, {400, 110}, Color::FromHex(0xfff27a))->SetOutline(ink, 5);
  Icon(*canvas, art.Logo(), {0, 620}, {900, 316});

  // The shop panel with its scrolling gun list.
  RectTransform* shop = MakeRect("Shop", *canvas, {0, -40}, {960, 1000});
  Image* shopImage = Panel(shop, Color::FromHex(0xffffff), 60);
  shopImage->SetGradient(Color::FromHex(0xdbe9ff));
  shopImage->SetOutline(ink, 8);
  shopImage->SetShadow(Image::Shadow{Color{0, 0, 0, 0.35f}, {0, -20}, 24});
  RectTransform* title = MakeRect("Title", *shop, {0, 470}, {560, 120});
  Image* titleImage = Panel(title, Color::FromHex(0xff9f1a), 60);
  titleImage->SetGradient(Color::FromHex(0xff6a00));
  titleImage->SetOutline(ink, 6);
  Label(*title, "GUNS", 72, {0, 2}, {560, 120}, Color::White())->SetOutline(ink, 6);
  RectTransform* scrollRoot = MakeRect("Scroll", *shop, {0, -45}, {900, 830});
  RectTransform* viewport = MakeRect("Viewport", *scrollRoot, {}, {});
  viewport->Stretch();
  RectTransform* content = MakeRect("Content", *viewport, {}, {});
  // The grid places and sizes the items, so they are made with empty positions and sizes. Three
  // cells of 260 and two gaps of 30 take 840 units of the 900 available.
  auto* grid = content->GetGameObject().AddComponent<GridLayout>();
  grid->SetColumns(3);
  grid->SetCellSize({260, 260});
  grid->SetSpacing({30, 30});
  for (int i = 0; i < game::Sprites::kGunCount; ++i) {
    Button* item = MakeButton("Gun" + std::to_string(i), *content, {}, {}, nullptr);
    item->GetGameObject().GetComponent<Image>()->SetSprite(i == 2 ? art.SelectedFrame() : art.Frame());
    Icon(*item, art.Gun(i), {0, 0}, {230, 150});
    // Guns 0 to 3 stay open and those from 4 on show a lock. It is added after the gun picture so
    // that it covers it.
    if (i >= 4) Icon(*item, art.Lock(), {70, -70}, {90, 90});
  }
  auto* scroll = scrollRoot->GetGameObject().AddComponent<ScrollView>();
  scroll->Setup(viewport, content);

  // Power bar and buttons.
  RectTransform* power = MakeRect("PowerBar", *canvas, {0, -620}, {700, 70});
  Image* track = Panel(power, Color::FromHex(0x1d2030), 35);
  track->SetOutline(Color::White(), 5);
  RectTransform* area = MakeRect("FillArea", *power, {}, {});
  // The inset of 8 leaves 54 of the track's 70 units in height. The radii of 27 and 35 are half of
  // these, which gives both bars fully round ends.
  area->Stretch(8, 8, 8, 8);
  RectTransform* fill = MakeRect("Fill", *area, {}, {});
  fill->Stretch();
  Image* fillImage = Panel(fill, Color::FromHex(0xffe14d), 27);
  fillImage->SetGradient(Color::FromHex(0xff8a00));
  auto* slider = power->GetGameObject().AddComponent<Slider>();
  slider->SetFillRect(fill);
  slider->SetValue(0.65f);
  Icon(*power, art.Power(), {-370, 0}, {130, 130});
  GameButton(*canvas, "PLAY", {0, -790}, {460, 170}, 0x5be36b, 0x1fa83a);
  GameButton(*canvas, "SHOP", {-375, -790}, {210, 130}, 0xffc23d, 0xf08a00);
  Button* settings = GameButton(*canvas, "", {375, -790}, {150, 130}, 0x6fb6ff, 0x3b6fd6);
  Icon(*settings, art.Gear(), {0, 0}, {96, 96});
  Icon(*canvas, art.Hand(), {150, -900}, {150, 150});
  // The grid, scroll view and slider get one frame with the finished tree before it is drawn. The
  // first test has plain rects only and draws without one.
  Frames(1);

  UiRenderer renderer;
  gl.Clear(Color::Black());
  renderer.Overlay(720, 1280);
  engine::Image shot = gl.Read();
  renderer.ReleaseGl();
  const char* env = std::getenv("KNOTSHOT_UI_DEMO_PNG");
  std::string path = env ? env : ::testing::TempDir() + "ui_demo.png";
  // Each row is 720 pixels of 4 bytes, so the stride is 2880. A failed write returns 0 and ends
  // the test before the pixel checks.
  ASSERT_TRUE(stbi_write_png(path.c_str(), 720, 1280, 4, shot.Pixels().data(), 720 * 4)) << path;
  std::printf("demo screen written to %s\n", path.c_str());

  // The play button's green sits at its place (0, -790 units from the centre, 2/3 px per unit).
  Color play = shot.GetPixel(360 - 110, 640 + 527 - 30);
  // The sample is 110 px left of and 30 px above the button's centre, clear of its edges at 153
  // and 57 px. Both gradient colours have green over red by about 136/255, or 0.53, so the margin
  // of 0.2 holds wherever the gradient stands.
  EXPECT_GT(play.g, play.r + 0.2f) << "play button";
  // The coin's gold face shows in the counter at the top left, beside its star.
  Color coin = shot.GetPixel(360 - 280 - 22, 60);
  // The coin's centre is at x = 80: the bar is 180 px left of the middle and the icon 100 px
  // further. The sample is 22 px left of it, within the icon's half width of 40 px.
  EXPECT_GT(coin.r, 0.8f);
  EXPECT_GT(coin.g, 0.55f);
  EXPECT_LT(coin.b, 0.4f);
}

}  // namespace
