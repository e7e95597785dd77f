#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

namespace game {

// How a shape is coloured: one colour, a linear gradient between two points, or a radial one.
struct Paint {
  enum class Kind { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  engine::Color from, to;
  engine::Vec2 p0, p1;
  float radius = 1;

  static Paint Solid(engine::Color c) { return {Kind::Solid, c, c, {}, {}, 1}; }
  static Paint Linear(engine::Vec2 a, engine::Color ca, engine::Vec2 b, engine::Color cb) {
    return {Kind::Linear, ca, cb, a, b, 1};
  }
  // Top-to-bottom gradient over the rows y0..y1.
  static Paint Vertical(float y0, engine::Color top, float y1, engine::Color bottom) {
    return Linear({0, y0}, top, {0, y1}, bottom);
  }
  static Paint Radial(engine::Vec2 center, float r, engine::Color inner, engine::Color outer) {
    return {Kind::Radial, inner, outer, center, center, r};
  }

  engine::Color At(engine::Vec2 p) const {
    if (kind == Kind::Solid) return from;
    float t;
    if (kind == Kind::Linear) {
      engine::Vec2 d = p1 - p0, w = p - p0;
      t = (w.x * d.x + w.y * d.y) / std::max(d.x * d.x + d.y * d.y, 1e-6f);
    } else {
      t = std::sqrt((p.x - p0.x) * (p.x - p0.x) + (p.y - p0.y) * (p.y - p0.y)) / radius;
    }
    return engine::Color::Lerp(from, to, t);
  }
};

}  // namespace game
