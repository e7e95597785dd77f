/*
 * Waits out the delay, then binds a rope made from the template to the head, at a random offset of
 * up to 0.15 either way.
 */
#include "game/player/TESTINIT.h"

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "game/player/LockedRope.h"

namespace game {

engine::Routine TESTINIT::Bind() {
  co_await engine::WaitForSeconds(kDelay);
  const float r = engine::Random::Global().Range(-kSpread, kSpread);
  LockedRope::Bind(ropeTemplate, headAPR.Get(), r, engine::Color(1, 235.0f / 255, 4.0f / 255, 1), false);
}

}  // namespace game
