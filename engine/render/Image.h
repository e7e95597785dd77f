#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

// An RGBA8 picture in memory, row 0 at the top. Sprites, glyph atlases and screenshots use it.
class Image {
 public:
  Image() = default;
  Image(int width, int height, Color fill = Color::Clear());

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  std::vector<uint8_t>& Pixels() { return pixels_; }

  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  // Draws `c` over the pixel with alpha blending.
  void BlendPixel(int x, int y, Color c);

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
