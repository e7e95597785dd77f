#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/ui/Rect.h"

namespace engine::ui {
class Font;
}

namespace game {

// A 2D shape for drawing sprites, as a signed distance in pixels (negative inside) over image
// coordinates (x right, y down). Distances give anti-aliased edges, outlines and soft shadows for free.
class Shape {
 public:
  using Sdf = std::function<float(engine::Vec2)>;
  Shape(Sdf sdf, engine::ui::Rect bounds) : sdf_(std::move(sdf)), bounds_(bounds) {}

  float Distance(engine::Vec2 p) const { return sdf_(p); }
  // Where the shape (grown by `margin`) can have ink.
  engine::ui::Rect Bounds(float margin = 0) const;

  static Shape Circle(engine::Vec2 center, float radius);
  static Shape Ellipse(engine::Vec2 center, engine::Vec2 radii);
  // A rectangle with rounded corners, turned by `angle` degrees (clockwise on the image) about its centre.
  static Shape Box(engine::Vec2 center, engine::Vec2 halfSize, float cornerRadius = 0, float angle = 0);
  static Shape Capsule(engine::Vec2 a, engine::Vec2 b, float radius);
  // A closed polygon (any winding), its corners rounded by `rounding` (it grows by that much).
  static Shape Polygon(std::vector<engine::Vec2> points, float rounding = 0);
  static Shape Ring(engine::Vec2 center, float radius, float thickness);
  static Shape Star(engine::Vec2 center, float outerRadius, float innerRadius, int points,
                    float rounding = 0);
  // A line of text, its ink centred on `center`.
  static Shape Text(const engine::ui::Font& font, std::string_view text, float pixelSize, engine::Vec2 center,
                    float tracking = 0);

  Shape Union(const Shape& other) const;
  Shape Subtract(const Shape& other) const;
  Shape Intersect(const Shape& other) const;
  Shape Grown(float amount) const;
  Shape Translated(engine::Vec2 offset) const;

 private:
  Sdf sdf_;
  engine::ui::Rect bounds_;
};

}  // namespace game
