/*
 * Turns in LateUpdate by the frame's share of the speed: 7.2 degrees for 0.01 s at 720.
 */
#include "game/player/RotatorD.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void RotatorD::LateUpdate() {
  if (!Rotate) return;
  GetTransform().Rotate({0, rotateSpeed * engine::Time::DeltaTime(), 0});
}

}  // namespace game
