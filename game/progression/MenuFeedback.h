#pragma once

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

// The small pieces of feedback the shop and the gun upgrade share.
namespace game::MenuFeedback {

// A colour change of `graphic` to `color` in `duration` seconds and back.
void Flash(engine::ui::Graphic& graphic, engine::Color color, float duration);
// A clip of the AudioManager and a haptic of the VibrationManager, when they exist.
void PlayClip(int clip);
void Vibrate(int haptic);

}  // namespace game::MenuFeedback
