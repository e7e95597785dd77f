#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

// Clips what its object's children draw, and where they take input, to its rect (a scroll view's
// viewport). The clip is the rect's screen bounding box.
class RectMask : public Component {};

}  // namespace engine::ui
