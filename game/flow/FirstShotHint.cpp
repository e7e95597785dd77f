/*
 * Pulses its object until the first shot: Start switches it off at once on another level or after
 * a shot, and Update does so when the gun's count rises above zero.
 */
#include "game/flow/FirstShotHint.h"

#include "engine/core/GameObject.h"
#include "engine/core/tween/ObjectTweens.h"
#include "game/flow/UiManager.h"
#include "game/player/RopeGun.h"

namespace game {

void FirstShotHint::Start() {
  const UiManager* ui = UiManager::instance;
  if (!ui || ui->Level != kLevel || Fired()) {
    GetGameObject().SetActive(false);
    return;
  }
  engine::Tweens::Scale(GetTransform(), 1.08f, 0.6f)
      ->SetLoops(engine::Tween::kEndless, engine::LoopType::Yoyo);
}

void FirstShotHint::Update() {
  if (Fired()) GetGameObject().SetActive(false);
}

// A missing manager or gun counts as not fired.
bool FirstShotHint::Fired() const {
  const UiManager* ui = UiManager::instance;
  const RopeGun* gun = ui ? ui->_ropeGun.Get() : nullptr;
  return gun && gun->shotsFired > 0;
}

}  // namespace game
