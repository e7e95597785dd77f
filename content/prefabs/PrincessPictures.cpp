/*
 * Paints the caged princesses and the two level-holder plates and offers them as sprites. The
 * constructor only creates sprites with a name, a size and a paint callback; PaintCaged or
 * PaintHolder does the drawing later, when a sprite is first needed. Get creates the one shared
 * set on its first call and returns it from then on.
 */
#include "content/prefabs/PrincessPictures.h"

#include <memory>
#include <string>

#include "content/art/Painter.h"

namespace game {

using engine::Color;
using engine::Image;
using engine::Vec2;

namespace {

constexpr Color kInk = Color::FromHex(0x1d2340);

// Dress and hair colours, one pair per picture.
constexpr uint32_t kDresses[PrincessPictures::kCount] = {0xff7eb6, 0x8f7bff, 0x4fc3f7, 0xffb74d, 0x81c784,
                                                         0xf06292, 0x9575cd, 0x4db6ac, 0xff8a65, 0xba68c8};
// Read with the same index as kDresses, so the two tables must keep the same order. An entry left
// out would become 0, black.
constexpr uint32_t kHair[PrincessPictures::kCount] = {0xffd54f, 0x6d4c41, 0xff8f00, 0x3e2723, 0xffe082,
                                                      0xd84315, 0x212121, 0xffca28, 0x5d4037, 0xfff176};

// Painted when first drawn: a headless run never spends the time.
engine::ui::SpritePtr Lazy(std::string name, int width, int height, engine::ui::Sprite::Paint paint) {
  return std::make_shared<engine::ui::Sprite>(std::move(name), width, height, std::move(paint));
}

// Coordinates are pixels of the 256 by 256 image, with y growing downwards. Each shape covers the
// earlier ones, so the order runs from back to front. The index is not checked: it must lie within
// 0 to kCount - 1.
void PaintCaged(Image& image, int index) {
  Painter p(image);
  const Color dress = Color::FromHex(kDresses[index]);
  const Color hair = Color::FromHex(kHair[index]);
  const Color skin = Color::FromHex(0xffd9b8);
  // Dress, head, hair and crown.
  Shape gown = Shape::Polygon({{128, 120}, {186, 232}, {70, 232}}, 10);
  p.Shadow(gown, {0, 6}, 6, Color{0, 0, 0, 0.3f});
  p.FillOutlined(gown, Paint::Vertical(120, dress, 232, Color::Lerp(dress, kInk, 0.35f)), kInk, 5);
  Shape hairBack = Shape::Ellipse({128, 104}, {50, 56});
  p.FillOutlined(hairBack, Paint::Solid(hair), kInk, 5);
  Shape face = Shape::Circle({128, 96}, 36);
  p.FillOutlined(face, Paint::Solid(skin), kInk, 4);
  // The fringe comes after the face so that it covers the forehead.
  p.Fill(Shape::Ellipse({128, 66}, {40, 16}), Paint::Solid(hair));
  p.Fill(Shape::Circle({115, 98}, 5), Paint::Solid(kInk));
  p.Fill(Shape::Circle({141, 98}, 5), Paint::Solid(kInk));
  p.Fill(Shape::Circle({104, 112}, 7), Paint::Solid(Color{1, 0.45f, 0.5f, 0.5f}));
  p.Fill(Shape::Circle({152, 112}, 7), Paint::Solid(Color{1, 0.45f, 0.5f, 0.5f}));
  // The box keeps only the bottom of the ring, from y 112 down, which leaves a smile.
  p.Stroke(Shape::Ring({128, 104}, 10, 0.1f).Intersect(Shape::Box({128, 118}, {12, 6})), 4,
           Paint::Solid(kInk));
  Shape crown =
      Shape::Polygon({{100, 58}, {106, 28}, {118, 46}, {128, 22}, {138, 46}, {150, 28}, {156, 58}}, 2);
  p.FillOutlined(crown, Paint::Vertical(22, Color::FromHex(0xfff27a), 58, Color::FromHex(0xffa000)), kInk, 4);
  // The cage over her: bars, top and base.
  // Few thin bars, so that her face shows between them.
  for (int x : {36, 82, 174, 220})
    p.FillOutlined(Shape::Box({static_cast<float>(x), 130}, {4, 106}, 3),
                   Paint::Solid(Color::FromHex(0xb0bec5)), kInk, 3);
  // Top and base come after the bars to hide their ends: the bars run from y 24 to 236, the top
  // reaches 26 and the base starts at 228.
  p.FillOutlined(Shape::Box({128, 16}, {104, 10}, 9), Paint::Solid(Color::FromHex(0x90a4ae)), kInk, 4);
  p.FillOutlined(Shape::Box({128, 240}, {110, 12}, 10), Paint::Solid(Color::FromHex(0x78909c)), kInk, 4);
}

void PaintHolder(Image& image, bool boss) {
  Painter p(image);
  Shape plate = Shape::Box({256, 88}, {236, 56}, 56);
  p.Shadow(plate, {0, 8}, 8, Color{0, 0, 0, 0.35f});
  const Color top = boss ? Color::FromHex(0xff7eb6) : Color::FromHex(0x5cc8ff);
  const Color bottom = boss ? Color::FromHex(0xc2185b) : Color::FromHex(0x2166d9);
  // The gradient's ends match the plate's edges, 88 - 56 = 32 and 88 + 56 = 144.
  p.FillOutlined(plate, Paint::Vertical(32, top, 144, bottom), kInk, 7);
  p.Fill(Shape::Box({256, 62}, {214, 18}, 18), Paint::Solid(Color{1, 1, 1, 0.25f}));
  if (boss) {
    // The crown rises from y 40, just inside the plate, to y 2, using the space left above it.
    Shape crown =
        Shape::Polygon({{216, 40}, {224, 6}, {240, 26}, {256, 2}, {272, 26}, {288, 6}, {296, 40}}, 2);
    p.FillOutlined(crown, Paint::Vertical(2, Color::FromHex(0xfff27a), 40, Color::FromHex(0xffa000)), kInk,
                   5);
  }
}

}  // namespace

PrincessPictures::PrincessPictures() {
  // The index is captured by value because painting happens after this loop has ended.
  for (int i = 0; i < kCount; ++i)
    caged_.push_back(
        Lazy("princess_caged_" + std::to_string(i), 256, 256, [i](Image& image) { PaintCaged(image, i); }));
  bossHolder_ = Lazy("level_holder_boss", 512, 160, [](Image& image) { PaintHolder(image, true); });
  holder_ = Lazy("level_holder", 512, 160, [](Image& image) { PaintHolder(image, false); });
}

const PrincessPictures& PrincessPictures::Get() {
  static const PrincessPictures pictures;
  return pictures;
}

}  // namespace game
