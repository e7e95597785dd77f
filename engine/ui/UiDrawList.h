#pragma once

#include <optional>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class Canvas;
class Graphic;

// A graphic of a canvas in draw order, with the clip its masks give it (screen pixels).
struct UiDrawItem {
  Graphic* graphic;
  std::optional<Rect> clip;
};

// The graphics of a laid-out canvas in draw order: the hierarchy depth first, an object before its
// children, children by index. Inactive objects and disabled graphics are left out. Valid until the
// hierarchy changes; take it, use it, drop it.
class UiDrawList {
 public:
  static std::vector<UiDrawItem> Collect(Canvas& canvas);
  // The same into `out` (cleared first), for callers that ask every frame.
  static void Collect(Canvas& canvas, std::vector<UiDrawItem>& out);
  // Whether the item takes a pointer at this screen point (a raycast target, inside its rect and clip).
  static bool Hits(const UiDrawItem& item, Vec2 screenPoint);
};

}  // namespace engine::ui
