/*
 * Waits out kLife in a routine, then destroys the owning object.
 */
#include "game/player/AutoDestroy.h"

#include "engine/core/Engine.h"

namespace game {

engine::Routine AutoDestroy::Remove() {
  co_await engine::WaitForSeconds(kLife);
  engine::Destroy(&GetGameObject());
}

}  // namespace game
