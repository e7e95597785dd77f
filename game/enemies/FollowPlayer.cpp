/*
 * Takes an enemy from waiting to pursuit. Start runs FirstFrame, which after its delay sets the
 * target and starts the CheckDistance watch; once the range condition holds, the watch calls Init
 * and ends. Init sets the enemy moving and disables this component. `ok` separates the two phases
 * for ToggleCheckPlayerDistance.
 */
#include "game/enemies/FollowPlayer.h"

#include "engine/core/Transform.h"
#include "game/enemies/APRController.h"
#include "game/enemies/BossActions.h"
#include "game/enemies/Enemy.h"
#include "game/progression/PlayerManager.h"

namespace game {

void FollowPlayer::Start() {
  StartRoutine(FirstFrame());
}

engine::Routine FollowPlayer::FirstFrame() {
  follow = false;
  engine::GameObject& self = GetGameObject();
  apr = self.GetComponent<APRController>();
  enemy = self.GetComponent<Enemy>();
  MyObject = &self;
  co_await engine::WaitForSeconds(kStartDelay);
  SetPlayer();
  StartRoutine(CheckDistance());
}

void FollowPlayer::OnEnable() {
  // A pursuer switched back on (the enemies are paused and resumed as a whole) starts another series.
  if (!firstTime && IsBoss())
    InvokeRepeating([this] { BossYellingRepeat(); }, kBossYellStart, kBossYellPeriod);
}

bool FollowPlayer::IsBoss() const {
  return GetGameObject().GetComponent<BossActions>() != nullptr;
}

void FollowPlayer::SetPlayer() {
  // Without the inventory there is no active player: the enemy keeps the target it has.
  if (!PlayerManager::Instance) return;
  player = PlayerManager::Instance->GetPlayer();
  if (APRController* controller = apr.Get()) controller->InitLockOn(player.Get());
  if (BossActions* boss = GetGameObject().GetComponent<BossActions>()) boss->SetPlayer();
}

engine::Routine FollowPlayer::CheckDistance() {
  while (Init_CHECKER) {
    co_await engine::WaitForSeconds(kCheckPeriod);
    const engine::GameObject* self = MyObject.Get();
    const engine::GameObject* target = player.Get();
    // Init_CHECKER is tested again because it may have been cleared during the wait.
    if (Init_CHECKER && !follow && self && target &&
        engine::Vec3::Distance(self->GetTransform().Position(), target->GetTransform().Position()) <=
            maxDistance) {
      inRangeFor += kCheckPeriod;
      // With a delay of 0.9, two checks in range give 0.6 + 0.15, still short, and the third gives
      // 0.9 + 0.15, which passes. A delay of 0 passes on the first. Time out of range adds nothing
      // but does not reset the sum.
      if (inRangeFor + kCheckPeriod / 2 < pursuitDelay) continue;  // half a period: float sums fall short
      // Must precede Init, whose toggle call then yells instead of starting another watch.
      ok = true;
      Init();
      co_return;
    }
  }
}

void FollowPlayer::Init() {
  if (APRController* controller = apr.Get()) controller->InitMove(player.Get());
  follow = true;
  if (IsBoss()) InvokeRepeating([this] { BossYellingRepeat(); }, kBossYellStart, kBossYellPeriod);
  firstTime = false;
  if (Enemy* e = enemy.Get()) e->InitFollow();
  ToggleCheckPlayerDistance(true);
  SetEnabled(false);
}

void FollowPlayer::ToggleCheckPlayerDistance(bool status) {
  DIS_CHECKER = status;
  if (!status) {
    // A running watch sees this after its current wait and ends.
    Init_CHECKER = false;
    return;
  }
  if (ok) {
    if (Enemy* e = enemy.Get()) e->Yelling();
  } else {
    Init_CHECKER = true;
    StartRoutine(CheckDistance());
  }
}

void FollowPlayer::BossYellingRepeat() {
  if (Enemy* e = enemy.Get()) e->BossYell();
}

}  // namespace game
