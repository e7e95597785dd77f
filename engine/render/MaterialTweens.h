#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/tween/ValueTween.h"

namespace engine {
class Renderer;
}

namespace engine::Tweens {

// Tweens the colour of entry `index` of the renderer's material list to `end`, and ends silently with the
// renderer. It holds the renderer by handle rather than the material itself, so that making it allocates
// nothing beyond the tween (no callable big enough to need the heap).
std::shared_ptr<ValueTween<Color>> MaterialColor(Renderer& renderer, uint32_t index, Color end,
                                                 float duration);

}  // namespace engine::Tweens
