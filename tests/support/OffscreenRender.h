#pragma once

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/RenderModule.h"

namespace testsupport {

// The real renderer on SDL's offscreen driver (set SDL_VIDEODRIVER=offscreen first), at the window's size.
inline engine::RenderModule& OpenOffscreenRenderer(engine::Engine& engine) {
  std::string error;
  std::shared_ptr<engine::Window> window = engine::Window::Open({}, error);
  if (!window) throw std::runtime_error("SDL's offscreen driver gives no GL 3.3 window here: " + error);
  int w, h;
  window->DrawableSize(w, h);
  engine::Screen::SetSize(w, h);
  return engine.AddModule<engine::RenderModule>(window);
}

// The mean colour of the square of radius `r` around a screen point (origin bottom-left).
template <class Point>
engine::Color Patch(const engine::Image& image, Point screen, int r = 2) {
  engine::Color sum(0, 0, 0, 0);
  int n = 0;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx, ++n)
      sum = sum + image.GetPixel(static_cast<int>(screen.x) + dx,
                                 image.Height() - 1 - static_cast<int>(screen.y) + dy);
  return sum * (1.0f / static_cast<float>(n));
}

inline float Difference(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace testsupport
