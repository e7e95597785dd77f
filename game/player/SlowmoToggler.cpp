/*
 * Sets the engine's global time scale, so everything driven by scaled time slows together.
 */
#include "game/player/SlowmoToggler.h"

#include "engine/core/Time.h"

namespace game {

void SlowmoToggler::Slowmo(bool slowmo) {
  engine::Time::SetTimeScale(slowmo ? kSlowmo : 1);
}

}  // namespace game
