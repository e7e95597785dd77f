#pragma once

namespace engine {

// A rectangle of whole pixels or window points.
struct IntRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const IntRect&) const = default;
  bool Contains(const IntRect& inner) const {
    return inner.x >= x && inner.y >= y && inner.x + inner.width <= x + width &&
           inner.y + inner.height <= y + height;
  }
};

// The game's shape: portrait 9:16, as on a phone held upright.
inline constexpr int kGameAspectWidth = 9;
inline constexpr int kGameAspectHeight = 16;

// The largest rectangle of the game's shape inside `width` × `height`, centred: bars above and below
// (letterbox) or left and right (pillarbox) fill the rest.
IntRect FitGameArea(int width, int height);

// Where a window of the game's shape opens on a display whose usable area (without task bars) is
// `usable`: as large as fits with `margin` (a fraction of the usable height, for the title bar and
// some air) kept free, centred in the usable area.
IntRect FitWindow(const IntRect& usable, float margin = 0.05f);

}  // namespace engine
