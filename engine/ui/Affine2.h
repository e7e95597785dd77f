#pragma once

#include <array>
#include <cmath>
#include <optional>

#include "engine/core/Matrix.h"
#include "engine/core/Vector.h"

namespace engine::ui {

// The 2D part of a transform: p' = (a·x + c·y + tx, b·x + d·y + ty). UI objects live in the screen plane,
// so this is all of their local-to-screen mapping.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2 FromMatrix(const Mat4& m) {
    return {m.At(0, 0), m.At(1, 0), m.At(0, 1), m.At(1, 1), m.At(0, 3), m.At(1, 3)};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  float Determinant() const { return a * d - b * c; }
  // None for a collapsed mapping (an object scaled to 0 covers no point).
  std::optional<Affine2> Inverse() const {
    float det = Determinant();
    if (std::fabs(det) < 1e-8f) return std::nullopt;
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return Affine2{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // Length of a unit step along local y on the screen.
  float ScaleY() const { return std::sqrt(c * c + d * d); }
};

}  // namespace engine::ui
