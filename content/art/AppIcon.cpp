/*
 * Paints a square picture in layers, back to front, with positions and widths given as fractions
 * of the side so that the drawing scales with `size`.
 */
#include "content/art/AppIcon.h"

#include "content/art/Painter.h"

namespace game {

using engine::Color;
using engine::Vec2;

engine::Image DrawAppIcon(int size) {
  engine::Image image(size, size);
  Painter painter(image);
  const float s = static_cast<float>(size);
  auto at = [s](float x, float y) { return Vec2{x * s, y * s}; };

  // The tile spans 0.04 to 0.96 of the side, the same rows its gradient runs over; the margin
  // leaves room for the shadow.
  const Shape tile = Shape::Box(at(0.5f, 0.5f), at(0.46f, 0.46f), 0.2f * s);
  painter.Shadow(tile, at(0, 0.015f), 0.02f * s, Color::FromHex(0x000000, 0.35f));
  painter.Fill(tile,
               Paint::Vertical(0.04f * s, Color::FromHex(0x5ec8ff), 0.96f * s, Color::FromHex(0xd8f3ff)));

  // The enemy's head and shoulders.
  const Color outline = Color::FromHex(0x2b2140);
  const float line = 0.025f * s;
  // The shoulders reach down to 1.06, past the image, so they are cut to the tile before the
  // outline is added.
  painter.FillOutlined(Shape::Box(at(0.5f, 0.9f), at(0.3f, 0.16f), 0.08f * s).Intersect(tile),
                       Paint::Solid(Color::FromHex(0xe8453c)), outline, line);
  painter.FillOutlined(Shape::Box(at(0.5f, 0.5f), at(0.22f, 0.22f), 0.07f * s),
                       Paint::Solid(Color::FromHex(0xffc98f)), outline, line);
  for (float x : {0.42f, 0.58f}) painter.Fill(Shape::Circle(at(x, 0.47f), 0.035f * s), Paint::Solid(outline));
  painter.Fill(Shape::Capsule(at(0.44f, 0.6f), at(0.56f, 0.6f), 0.018f * s), Paint::Solid(outline));

  // The rope loop round the head and its tail to the gun.
  const Color rope = Color::FromHex(0xffd23f);
  // The wide dark band goes first and the narrower rope over it, which leaves 0.01 of the side
  // showing along both edges.
  painter.Stroke(Shape::Ellipse(at(0.5f, 0.52f), at(0.3f, 0.1f)), 0.05f * s, Paint::Solid(outline));
  painter.Stroke(Shape::Ellipse(at(0.5f, 0.52f), at(0.3f, 0.1f)), 0.03f * s, Paint::Solid(rope));
  painter.Fill(Shape::Capsule(at(0.78f, 0.56f), at(0.93f, 0.82f), 0.03f * s), Paint::Solid(outline));
  painter.Fill(Shape::Capsule(at(0.78f, 0.56f), at(0.93f, 0.82f), 0.016f * s), Paint::Solid(rope));
  return image;
}

}  // namespace game
