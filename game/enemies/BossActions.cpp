/*
 * Waits out a delay, looks up the player once, then compares distances each frame until the leap
 * is triggered. The frame update makes the first jump request and the physics update repeats it
 * while the controller reports a jump under way.
 */
#include "game/enemies/BossActions.h"

#include "engine/core/Transform.h"
#include "game/enemies/APRController.h"
#include "game/flow/GameManager.h"
#include "game/progression/PlayerManager.h"

namespace game {

void BossActions::Awake() {
  _apr = GetGameObject().GetComponent<APRController>();
}

void BossActions::Start() {
  StartRoutine(StartWatch());
}

engine::Routine BossActions::StartWatch() {
  co_await engine::WaitForSeconds(kWatchDelay);
  SetPlayer();
  _active = true;
}

void BossActions::Update() {
  if ((GameManager::instance && GameManager::instance->loseGame) || !_active || jump) return;
  const engine::GameObject* from = myObject.Get();
  const engine::GameObject* to = _player.Get();
  if (!from || !to) return;
  if (engine::Vec3::Distance(from->GetTransform().Position(), to->GetTransform().Position()) >
      maxDistanceToJump)
    return;
  // A dead boss lies where it fell: the jump's forced get-up would stand its body up again.
  APRController* apr = _apr.Get();
  if (!apr || apr->dead) return;
  jump = true;
  apr->PlayerGetUpJumping();
}

// Needs no stop condition of its own: the repeats end once the controller clears both of its jump
// flags. Nothing here clears `jump`, which bars a second leap.
void BossActions::FixedUpdate() {
  APRController* apr = _apr.Get();
  if (jump && apr && !apr->dead && (apr->jumping || apr->isJumping)) apr->PlayerGetUpJumping();
}

void BossActions::SetPlayer() {
  _player = PlayerManager::Instance ? PlayerManager::Instance->GetPlayer() : nullptr;
}

}  // namespace game
