#pragma once

#include "content/art/Paint.h"
#include "content/art/Shape.h"
#include "engine/render/Image.h"

namespace game {

// Draws shapes into an image with anti-aliased edges, blending over what is there.
class Painter {
 public:
  explicit Painter(engine::Image& image) : image_(image) {}

  void Fill(const Shape& shape, const Paint& paint);
  // The shape filled, with a border of `width` pixels around it.
  void FillOutlined(const Shape& shape, const Paint& paint, engine::Color outline, float width);
  // A band of `width` pixels centred on the shape's edge.
  void Stroke(const Shape& shape, float width, const Paint& paint);
  // A soft shadow of the shape, moved by `offset`.
  void Shadow(const Shape& shape, engine::Vec2 offset, float blur, engine::Color color);

 private:
  template <class Coverage>
  void Cover(const engine::ui::Rect& area, const Paint& paint, Coverage coverage);
  engine::Image& image_;
};

}  // namespace game
