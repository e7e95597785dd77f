/*
 * Turns by the frame's share of the speed, which as a uint8_t spans 0 to 255 and cannot reverse.
 */
#include "game/player/StaticRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void StaticRotate::Update() {
  GetTransform().Rotate({0, static_cast<float>(speed) * engine::Time::DeltaTime(), 0});
}

}  // namespace game
