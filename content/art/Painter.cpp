/*
 * Turns signed distances into blended pixels: the drawing methods supply a coverage function, and
 * Cover runs it at the pixel centres inside the shape's bounds.
 */
#include "content/art/Painter.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vec2;

template <class Coverage>
void Painter::Cover(const engine::ui::Rect& area, const Paint& paint, Coverage coverage) {
  int x0 = std::max(0, static_cast<int>(std::floor(area.x))),
      y0 = std::max(0, static_cast<int>(std::floor(area.y)));
  int x1 = std::min(image_.Width(), static_cast<int>(std::ceil(area.XMax())) + 1);
  int y1 = std::min(image_.Height(), static_cast<int>(std::ceil(area.YMax())) + 1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Vec2 p{x + 0.5f, y + 0.5f};
      float c = coverage(p);
      if (c <= 0) continue;
      engine::Color color = paint.At(p);
      image_.BlendPixel(x, y, color.WithAlpha(color.a * std::min(c, 1.0f)));
    }
}

void Painter::Fill(const Shape& shape, const Paint& paint) {
  // Coverage falls from 1 to 0 across one pixel: a centre 0.5 inside gives 1, on the edge 0.5, and
  // 0.5 outside 0. The margin of 1 takes in that outer half pixel.
  Cover(shape.Bounds(1), paint, [&](Vec2 p) { return 0.5f - shape.Distance(p); });
}

void Painter::FillOutlined(const Shape& shape, const Paint& paint, engine::Color outline, float width) {
  Fill(shape.Grown(width), Paint::Solid(outline));
  Fill(shape, paint);
}

void Painter::Stroke(const Shape& shape, float width, const Paint& paint) {
  Cover(shape.Bounds(width), paint,
        [&](Vec2 p) { return 0.5f - (std::fabs(shape.Distance(p)) - width * 0.5f); });
}

void Painter::Shadow(const Shape& shape, Vec2 offset, float blur, engine::Color color) {
  Shape moved = shape.Translated(offset);
  Cover(moved.Bounds(blur + 1), Paint::Solid(color), [&](Vec2 p) {
    float d = moved.Distance(p);
    // A smoothstep from full at `blur` inside the edge, through half on it, to none at `blur`
    // outside, so `blur` must be above zero.
    float t = std::clamp((d + blur) / (2 * blur), 0.0f, 1.0f);
    return 1 - t * t * (3 - 2 * t);
  });
}

}  // namespace game
