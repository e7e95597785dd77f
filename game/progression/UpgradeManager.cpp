/*
 * Each press on the upgrade button ends in one of three ways, tested in this order: the gun is at
 * the top level, the coins do not reach, or the step is bought. A purchase takes the coins from
 * UiManager, upgrades the gun in PlayerManager and reads the level back from there, so the panel
 * holds neither balance nor level itself. Opening and closing the panel switch the shop camera on
 * and off. Start looks up the burst on the 3D stage and sets the pictures pulsing.
 */
#include "game/progression/UpgradeManager.h"

#include "engine/core/tween/ObjectTweens.h"
#include "game/flow/UiManager.h"
#include "game/progression/MenuFeedback.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/StagePaths.h"
#include "game/services/KX_AnalyticsEvents.h"

namespace game {

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
namespace Tweens = engine::Tweens;

namespace {

constexpr int kNotEnoughHaptic = 1;
constexpr int kUpgradeHaptic = 2;
constexpr int kPictureHaptic = 0;
constexpr float kPulse = 1.05f;
constexpr float kPulseTime = 2;
constexpr float kFlash = 0.08f;
constexpr float kLevelFlash = 0.1f;
// An amount taken off the current scale, unlike kMaxDip, which is itself the scale to reach: a
// picture at 1.0 dips to 0.75.
constexpr float kPictureDip = 0.25f;
constexpr float kPictureDipTime = 0.1f;
constexpr float kMaxDip = 0.9f;
const engine::Color kGreen = engine::Color::FromHex(0x4cd964);

}  // namespace

using engine::ChildOf;
using MenuFeedback::Flash;
using MenuFeedback::Vibrate;

void UpgradeManager::OnEnable() {
  if (GameObject* hint = UpgradeHint.Get()) hint->SetActive(false);
  if (UiManager::instance) UiManager::instance->ToggleShopCam(true);
  ShowLevel();
}

void UpgradeManager::Start() {
  GameObject* stage = ChildOf(GameObject::Find("Shop3DItems"), StagePaths::kUpgradeStage);
  if (GameObject* holder = ChildOf(stage, StagePaths::kUpgradeEffect))
    effect = holder->GetComponent<engine::ParticleSystem>();
  for (auto& picture : UpgradeImg)
    if (picture)
      Tweens::Scale(picture->GetTransform(), kPulse, kPulseTime)
          ->SetLoops(engine::Tween::kEndless, LoopType::Yoyo);
}

void UpgradeManager::OnDisable() {
  if (UiManager::instance) UiManager::instance->ToggleShopCam(false);
}

void UpgradeManager::ShowLevel() {
  if (PlayerLevelTXT && PlayerManager::Instance)
    PlayerLevelTXT->SetText("Level " + std::to_string(PlayerManager::Instance->PlayerGunLevel));
}

void UpgradeManager::OnUpgradeClick() {
  PlayerManager* inventory = PlayerManager::Instance;
  UiManager* ui = UiManager::instance;
  if (!inventory || !ui) return;
  // The cap comes before the price, so a player at level 30 gets the green flash and never the
  // notice about coins, however few they have.
  if (inventory->PlayerGunLevel == kMaxLevel) {
    for (auto& picture : UpgradeImg)
      if (picture) Flash(*picture, kGreen, kFlash);
    if (engine::ui::Text* level = PlayerLevelTXT.Get()) {
      Tweens::Scale(level->GetTransform(), kMaxDip, kFlash)->SetLoops(2, LoopType::Yoyo);
      Flash(*level, kGreen, kFlash);
    }
    MenuFeedback::PlayClip(kMaxClip);
    return;
  }
  // Having exactly the price is enough: 500 coins at a price of 500 buy the step and leave 0.
  if (ui->coin < CoinNeed) {
    MenuFeedback::PlayClip(kNotEnoughClip);
    Vibrate(kNotEnoughHaptic);
    if (GameObject* notice = NotEoughCoinGM.Get()) notice->SetActive(true);
    return;
  }
  if (engine::ParticleSystem* burst = effect.Get()) burst->Play();
  MenuFeedback::PlayClip(kUpgradeClip);
  Vibrate(kUpgradeHaptic);
  ui->coin -= CoinNeed;
  ui->SetCoin();
  // Must come before ShowLevel, which prints PlayerGunLevel as it stands at that moment.
  inventory->UpgradeGun();
  ShowLevel();
  if (engine::ui::Text* level = PlayerLevelTXT.Get()) Flash(*level, kGreen, kLevelFlash);
  for (auto& picture : UpgradeImg) {
    // Asked for once per slot, even an empty one, so a purchase makes three of these requests
    // after the stronger one above.
    Vibrate(kPictureHaptic);
    if (!picture || !UpgradeImg[0]) continue;
    // The target comes from the first picture's scale at this moment, which the endless pulse from
    // Start keeps moving: caught at 1.03, it gives 0.78. Two yoyo loops of 0.1 s take the picture
    // there and back.
    const float scale = UpgradeImg[0]->GetTransform().LocalScale().x - kPictureDip;
    Tweens::Scale(picture->GetTransform(), scale, kPictureDipTime)
        ->SetLoops(2, LoopType::Yoyo)
        ->SetEase(Ease::Linear);
  }
}

void UpgradeManager::OnFreeCoinBtnClick() {
  // While the block panel is up, the click is neither counted nor paid.
  if (UiManager::instance && UiManager::instance->BlockPanelStatus()) return;
  KX_AnalyticsEvents::ClickOnVideo();
  OnFreeCoinFinishAd();
}

void UpgradeManager::OnFreeCoinFinishAd() {
  if (UiManager::instance) UiManager::instance->CoinCollecct(false);
}

}  // namespace game
