/*
 * Turns by the frame's share of the speed: at 30, a 0.1 s frame gives -3 degrees about Y.
 */
#include "game/player/RotateThis.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void RotateThis::Update() {
  GetTransform().Rotate({0, -rotateSpeed * engine::Time::DeltaTime(), 0});
}

}  // namespace game
