/*
 * Builds shapes as functions from a point to a signed distance, each with a box that bounds where
 * it can be drawn. The basic shapes capture their numbers by value. The combining methods copy the
 * functions of their operands and wrap them in a new one, so a result stays usable after the
 * operands are gone. Asking a combined shape for a distance then runs through the whole chain of
 * wrapped functions.
 */
#include "content/art/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

using engine::Vec2;
using engine::ui::Rect;

namespace game {

namespace {
float Length(Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}
float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

// Needs at least one point, since the first one starts the box.
Rect BoundsOf(const std::vector<Vec2>& points, float margin) {
  float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (Vec2 p : points) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0 - margin, y0 - margin, x1 - x0 + 2 * margin, y1 - y0 + 2 * margin};
}

Rect Merge(const Rect& a, const Rect& b) {
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.XMax(), b.XMax()) - x0, std::max(a.YMax(), b.YMax()) - y0};
}
}  // namespace

Rect Shape::Bounds(float margin) const {
  return {bounds_.x - margin, bounds_.y - margin, bounds_.width + 2 * margin, bounds_.height + 2 * margin};
}

Shape Shape::Circle(Vec2 c, float r) {
  return Shape([=](Vec2 p) { return Length(p - c) - r; }, {c.x - r, c.y - r, 2 * r, 2 * r});
}

Shape Shape::Ellipse(Vec2 c, Vec2 radii) {
  // Distance scaled by the gradient's length: close enough near the edge, where it matters.
  return Shape(
      [=](Vec2 p) {
        // With radii 10 and 20, a point 15 to the right of the centre has k = 1.5 and g = 0.15,
        // which gives 0.5 * 1.5 / 0.15 = 5 pixels. At the centre itself g is zero, so the smaller
        // radius is used instead of dividing.
        Vec2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
        float k = Length(q);
        Vec2 grad{q.x / radii.x, q.y / radii.y};
        float g = Length(grad);
        return g > 1e-6f ? (k - 1) * k / g : -std::min(radii.x, radii.y);
      },
      {c.x - radii.x, c.y - radii.y, 2 * radii.x, 2 * radii.y});
}

Shape Shape::Box(Vec2 c, Vec2 half, float radius, float angle) {
  float a = angle * engine::kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
  // A radius over the smaller half size is cut to it, which gives half-round ends.
  radius = std::min(radius, std::min(half.x, half.y));
  // Half the diagonal: no corner gets further from the centre than this, whatever the angle.
  float extent = Length(half);
  return Shape(
      [=](Vec2 p) {
        Vec2 d = p - c;
        // Turns the point back by the angle, so that the rest can treat the box as upright.
        Vec2 local{d.x * cs + d.y * sn, -d.x * sn + d.y * cs};
        // With half sizes of 10 and a radius of 2, a point 12 to the right of the centre gives q =
        // (4, -8) and a distance of 4 - 2 = 2.
        Vec2 q{std::fabs(local.x) - half.x + radius, std::fabs(local.y) - half.y + radius};
        return Length({std::max(q.x, 0.0f), std::max(q.y, 0.0f)}) + std::min(std::max(q.x, q.y), 0.0f) -
               radius;
      },
      angle == 0 ? Rect{c.x - half.x, c.y - half.y, 2 * half.x, 2 * half.y}
                 : Rect{c.x - extent, c.y - extent, 2 * extent, 2 * extent});
}

Shape Shape::Capsule(Vec2 a, Vec2 b, float r) {
  return Shape(
      [=](Vec2 p) {
        Vec2 pa = p - a, ba = b - a;
        // Where the nearest point lies along the segment, held between its ends. The 1e-6 lets `a`
        // and `b` coincide, which gives a circle.
        float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
        return Length(pa - ba * h) - r;
      },
      BoundsOf({a, b}, r));
}

Shape Shape::Polygon(std::vector<Vec2> points, float rounding) {
  Rect bounds = BoundsOf(points, rounding);
  // Shared, because copying a std::function copies its captures and shapes are copied when
  // combined.
  auto pts = std::make_shared<std::vector<Vec2>>(std::move(points));
  return Shape(
      [pts, rounding](Vec2 p) {
        const auto& v = *pts;
        size_t n = v.size();
        // Distances stay squared until the final root.
        float d = Dot(p - v[0], p - v[0]);
        bool inside = false;
        // `j` trails `i` and starts at the last point, so the closing edge is included.
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
          Vec2 e = v[j] - v[i], w = p - v[i];
          Vec2 b = w - e * std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-9f), 0.0f, 1.0f);
          d = std::min(d, Dot(b, b));
          // Crossing test for the inside.
          if ((v[i].y > p.y) != (v[j].y > p.y) &&
              p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
        }
        return (inside ? -1.0f : 1.0f) * std::sqrt(d) - rounding;
      },
      bounds);
}

Shape Shape::Ring(Vec2 c, float r, float thickness) {
  float half = thickness * 0.5f;
  return Shape([=](Vec2 p) { return std::fabs(Length(p - c) - r) - half; },
               {c.x - r - half, c.y - r - half, 2 * (r + half), 2 * (r + half)});
}

Shape Shape::Star(Vec2 c, float outer, float inner, int points, float rounding) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    float a = -engine::kPi / 2 + i * engine::kPi / points;
    // Polygon grows the outline by `rounding` again: tips asked for at 27 with a rounding of 2 are
    // placed at 25.
    float r = (i % 2 == 0 ? outer : inner) - rounding;
    v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return Polygon(std::move(v), rounding);
}

Shape Shape::Text(const engine::ui::Font& font, std::string_view text, float pixelSize, Vec2 center,
                  float tracking) {
  struct Glyph {
    engine::ui::SdfBitmap sdf;
    float x, y;  // top-left of the bitmap
  };
  constexpr int kPadding = 24;  // distance range: enough for the widest outline drawn round text
  auto glyphs = std::make_shared<std::vector<Glyph>>();
  std::u32string decoded = engine::ui::TextLayout::Decode(text);
  float pen = 0;
  float inkX0 = std::numeric_limits<float>::max(), inkX1 = -inkX0, inkY0 = inkX0, inkY1 = -inkX0;
  for (size_t i = 0; i < decoded.size(); ++i) {
    engine::ui::SdfBitmap sdf = font.RenderSdf(decoded[i], pixelSize, kPadding);
    // A glyph without a bitmap only moves the pen.
    if (sdf.width > 0) {
      float x = pen + sdf.xOffset, y = static_cast<float>(sdf.yOffset);
      // The bitmap carries the padding on each side, so the ink starts that far in.
      inkX0 = std::min(inkX0, x + kPadding), inkX1 = std::max(inkX1, x + sdf.width - kPadding);
      inkY0 = std::min(inkY0, y + kPadding), inkY1 = std::max(inkY1, y + sdf.height - kPadding);
      glyphs->push_back({std::move(sdf), x, y});
    }
    pen += font.Advance(decoded[i], pixelSize) + tracking;
    if (i + 1 < decoded.size()) pen += font.Kerning(decoded[i], decoded[i + 1], pixelSize);
  }
  // Without ink the distance is far outside everywhere, so nothing is drawn.
  if (glyphs->empty()) return Shape([](Vec2) { return 1e6f; }, {center.x, center.y, 0, 0});
  // The ink's box is centred, not the pen's path, so the tracking added after the last glyph does
  // not push the text aside.
  Vec2 shift{center.x - (inkX0 + inkX1) * 0.5f, center.y - (inkY0 + inkY1) * 0.5f};
  Rect bounds{inkX0 + shift.x - kPadding, inkY0 + shift.y - kPadding, inkX1 - inkX0 + 2 * kPadding,
              inkY1 - inkY0 + 2 * kPadding};
  for (Glyph& g : *glyphs) g.x += shift.x, g.y += shift.y;
  return Shape(
      [glyphs](Vec2 p) {
        // Away from the bitmaps the distance stays at 24. Growing text by 16 leaves 8 there, still
        // outside; growth has to stay below the padding or the whole box would fill.
        float best = kPadding;
        for (const Glyph& g : *glyphs) {
          float fx = p.x - g.x - 0.5f, fy = p.y - g.y - 0.5f;
          if (fx < 0 || fy < 0 || fx > g.sdf.width - 1 || fy > g.sdf.height - 1) continue;
          int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
          int x1 = std::min(x0 + 1, g.sdf.width - 1), y1 = std::min(y0 + 1, g.sdf.height - 1);
          float tx = fx - x0, ty = fy - y0;
          auto at = [&](int x, int y) {
            return static_cast<float>(g.sdf.values[static_cast<size_t>(y) * g.sdf.width + x]);
          };
          // Blends the four samples around the point.
          float v = (at(x0, y0) * (1 - tx) + at(x1, y0) * tx) * (1 - ty) +
                    (at(x0, y1) * (1 - tx) + at(x1, y1) * tx) * ty;
          // Values rise towards the inside, so the difference is positive outside. The scale turns
          // it into pixels, and the nearest glyph wins.
          best = std::min(best, (g.sdf.onEdge - v) / g.sdf.pixelDistScale);
        }
        return best;
      },
      bounds);
}

Shape Shape::Union(const Shape& o) const {
  auto a = sdf_, b = o.sdf_;
  return Shape([a, b](Vec2 p) { return std::min(a(p), b(p)); }, Merge(bounds_, o.bounds_));
}

Shape Shape::Subtract(const Shape& o) const {
  auto a = sdf_, b = o.sdf_;
  // Cutting never enlarges a shape, so the first box still holds.
  return Shape([a, b](Vec2 p) { return std::max(a(p), -b(p)); }, bounds_);
}

Shape Shape::Intersect(const Shape& o) const {
  auto a = sdf_, b = o.sdf_;
  return Shape([a, b](Vec2 p) { return std::max(a(p), b(p)); }, Rect::Intersect(bounds_, o.bounds_));
}

Shape Shape::Grown(float amount) const {
  auto a = sdf_;
  // A negative amount shrinks the shape but keeps the old box, which is then merely larger than
  // needed.
  return Shape([a, amount](Vec2 p) { return a(p) - amount; }, Bounds(std::max(amount, 0.0f)));
}

Shape Shape::Translated(Vec2 offset) const {
  auto a = sdf_;
  return Shape([a, offset](Vec2 p) { return a(p - offset); },
               {bounds_.x + offset.x, bounds_.y + offset.y, bounds_.width, bounds_.height});
}

}  // namespace game
