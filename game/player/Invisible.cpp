/*
 * Waits out the delay, then starts a scale tween to zero and ends without awaiting it.
 */
#include "game/player/Invisible.h"

#include "engine/core/Transform.h"
#include "engine/core/tween/ObjectTweens.h"

namespace game {

engine::Routine Invisible::Shrink() {
  co_await engine::WaitForSeconds(kDelay);
  engine::Tweens::Scale(GetTransform(), 0.0f, kShrinkTime);
}

}  // namespace game
