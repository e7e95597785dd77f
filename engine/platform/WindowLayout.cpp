/*
 * Fits the 9:16 game area into a given size by shrinking the side that is too long, and uses the
 * same fit to place a window on a display.
 */
#include "engine/platform/WindowLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

IntRect FitGameArea(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  int w = width, h = height;
  // Integer cross-multiplication keeps an exact 9:16 size from rounding into a one-pixel bar.
  if (static_cast<long long>(width) * kGameAspectHeight > static_cast<long long>(height) * kGameAspectWidth)
    w = std::max(
        1, static_cast<int>(std::lround(static_cast<double>(height) * kGameAspectWidth / kGameAspectHeight)));
  else
    h = std::max(
        1, static_cast<int>(std::lround(static_cast<double>(width) * kGameAspectHeight / kGameAspectWidth)));
  // For 1920 × 1080, 1920·16 exceeds 1080·9, so the width becomes 607.5, rounded to 608, and x is
  // (1920 − 608) / 2 = 656.
  return {(width - w) / 2, (height - h) / 2, w, h};
}

IntRect FitWindow(const IntRect& usable, float margin) {
  // Taken off all four sides: a usable height of 1040 at 0.05 gives 52, leaving 936 for the
  // window.
  const int free = static_cast<int>(std::lround(usable.height * margin));
  IntRect area = FitGameArea(usable.width - 2 * free, usable.height - 2 * free);
  return {usable.x + (usable.width - area.width) / 2, usable.y + (usable.height - area.height) / 2,
          area.width, area.height};
}

}  // namespace engine
