/*
 * Stores colours as four bytes per pixel, row by row, and converts to and from floats at each
 * access. Coordinates outside the picture read as clear and are ignored when written.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
uint8_t ToByte(float v) {
  // Clamps first, so overbright values cannot wrap around; 0.5 becomes 127.5 and rounds to 128.
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Image::Image(int width, int height, Color fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_ * 4) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel(x, y, fill);
}

Color Image::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Image::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

void Image::BlendPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Color d = GetPixel(x, y);
  // Colours are not premultiplied, so the mix is divided by the resulting alpha. Red at 0.5 over
  // black at 0.5 gives a = 0.75 and red 0.5 / 0.75 = 0.67.
  float a = c.a + d.a * (1 - c.a);
  // Two fully transparent colours would otherwise divide by zero.
  if (a <= 0) return SetPixel(x, y, Color::Clear());
  auto mix = [&](float s, float t) { return (s * c.a + t * d.a * (1 - c.a)) / a; };
  SetPixel(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), a});
}

}  // namespace engine
