/*
 * Runs the gift panel from its first frame to a claim or a refusal. Init finds the parts, hooks up
 * both buttons and starts the timer that reveals the refusal button. A claim sets claimClicked,
 * which stops further claims and that timer, plays the opening and, 0.6 s later, asks the
 * UiManager for the reward. A refusal hides the 3D items and goes to the skip. Both block the UI
 * first; OffThis lifts the block.
 */
#include "game/progression/GiftPanelManager.h"

#include <string>

#include "engine/core/Quat.h"
#include "engine/core/Scene.h"
#include "engine/core/tween/ObjectTweens.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/VibrationManager.h"
#include "game/flow/UiManager.h"
#include "game/flow/UiPaths.h"
#include "game/player/RotatorD.h"
#include "game/progression/StagePaths.h"
#include "game/services/KX_AnalyticsEvents.h"

namespace game {

using engine::ChildOf;
using engine::GameObject;
namespace Tweens = engine::Tweens;

GiftPanelManager* GiftPanelManager::Instance = nullptr;

namespace {
constexpr int kOpenClip = 34;
constexpr int kClaimClip = 24;
constexpr int kClaimHaptic = 2;
constexpr float kNoThanksDelay = 4;
constexpr float kOpenDelay = 0.6f;

// Passes null through, so a missing child leaves an empty handle that later code tests, instead of
// a crash during lookup.
template <class T>
T* On(GameObject* object) {
  return object ? object->GetComponent<T>() : nullptr;
}
}  // namespace

void GiftPanelManager::Awake() {
  Instance = this;
  // The scene clears the static pointer on unload, so code testing Instance does not find a
  // destroyed panel.
  GetGameObject().GetScene().ClearOnUnload(Instance);
}

void GiftPanelManager::Init() {
  if (GameObject* camera = GameObject::Find("PrtCamera")) {
    // Switching the object off and on makes its components go through their enable step again.
    camera->SetActive(false);
    camera->SetActive(true);
  }
  if (AudioManager::instance) AudioManager::instance->Play(kOpenClip);
  UiManager* ui = UiManager::instance;
  if (ui) ui->ToggleShopCam(true);

  GameObject* panel = &GetGameObject();
  CoinHolderTXT =
      On<engine::ui::Text>(ChildOf(ChildOf(panel, UiPaths::kGiftCoinCounter), UiPaths::kGiftCoinText));
  if (CoinHolderTXT && ui) CoinHolderTXT->SetText(std::to_string(ui->coin));
  GiftTitle = On<engine::ui::Text>(ChildOf(panel, UiPaths::kGiftTitle));

  GiftItems = ChildOf(GameObject::Find("Shop3DItems"), StagePaths::kGiftItems);
  GameObject* box = ChildOf(GiftItems.Get(), StagePaths::kGiftBox);
  giftRotator = On<RotatorD>(box);
  // A half turn about the vertical axis: the box shows its ribbon's bow to the camera.
  if (box) box->GetTransform().SetLocalRotation(engine::Quat(0, -363.894f, 0, 0).Normalized());
  openPrt = ChildOf(GiftItems.Get(), StagePaths::kGiftOpenEffect);
  GiftAnimator = On<engine::Animator>(box);

  // The listeners capture a handle rather than a bare this, so a click that outlives the panel
  // does nothing.
  engine::Handle<GiftPanelManager> self = this;
  ClaimBtn = On<engine::ui::Button>(ChildOf(panel, UiPaths::kGiftClaimButton));
  if (ClaimBtn)
    ClaimBtn->OnClick().AddListener([self] {
      if (self) self->OnClaimGiftClick();
    });
  NoThanks = On<engine::ui::Button>(ChildOf(panel, UiPaths::kGiftNoThanksButton));
  if (NoThanks)
    NoThanks->OnClick().AddListener([self] {
      if (self) self->OnNoThanksBtnClick();
    });

  if (GameObject* items = GiftItems.Get()) {
    items->SetActive(true);
    Tweens::Scale(items->GetTransform(), 1, 0.5f);
  }
  StartRoutine(DelayNoThanks());
}

engine::Routine GiftPanelManager::DelayNoThanks() {
  co_await engine::WaitForSeconds(kNoThanksDelay);
  // A claim made within the 4 s wait keeps the refusal button hidden for good.
  if (claimClicked || !NoThanks) co_return;
  GameObject& button = NoThanks->GetGameObject();
  button.SetActive(true);
  Tweens::Scale(button.GetTransform(), 1, 0.1f)->SetEase(engine::Ease::InOutBounce);
}

void GiftPanelManager::OnClaimGiftClick() {
  // The flag is never reset here, so one panel pays out at most once however often the button is
  // pressed.
  if (claimClicked) return;
  KX_AnalyticsEvents::ClickOnVideo();
  claimClicked = true;
  if (NoThanks) NoThanks->GetGameObject().SetActive(false);
  if (UiManager::instance) UiManager::instance->BlockUiPanel(true);
  if (AudioManager::instance) AudioManager::instance->Play(kClaimClip);
  if (VibrationManager::instance) VibrationManager::instance->DoVibrate(kClaimHaptic);
  if (ClaimBtn) ClaimBtn->SetInteractable(false);
  if (NoThanks) NoThanks->SetInteractable(false);
  // Disabling the spinner holds the box still while it opens. The handle stays valid, and OpenGift
  // still reaches the box through it.
  if (RotatorD* rotator = giftRotator.Get()) rotator->SetEnabled(false);
  if (engine::Animator* animator = GiftAnimator.Get()) animator->SetTrigger("open");
  StartRoutine(OpenGift());
}

engine::Routine GiftPanelManager::OpenGift() {
  co_await engine::WaitForSeconds(kOpenDelay);
  if (GameObject* effect = openPrt.Get()) effect->SetActive(true);
  // The spinner sits on the box, so this shrinks the box itself to nothing almost at once, just as
  // the opening effect appears.
  if (RotatorD* rotator = giftRotator.Get()) Tweens::Scale(rotator->GetTransform(), 0, 0.01f);
  UiManager* ui = UiManager::instance;
  // Without a UiManager there is no reward and the title keeps its text.
  if (!ui) co_return;
  const int amount = ui->EndLevelReward();
  if (GiftTitle) GiftTitle->SetText(std::to_string(amount) + " Coins !");
}

void GiftPanelManager::OnNoThanksBtnClick() {
  UiManager* ui = UiManager::instance;
  if (ui) ui->BlockUiPanel(true);
  if (GameObject* items = GiftItems.Get()) items->SetActive(false);
  if (ui) ui->OnSkipBtnClick();
}

// Undoes the UI block set by the claim and the shop camera switched on in Init.
void GiftPanelManager::OffThis() {
  UiManager* ui = UiManager::instance;
  if (ui) ui->BlockUiPanel(false);
  if (ui) ui->ToggleShopCam(false);
  if (GameObject* items = GiftItems.Get()) items->SetActive(false);
}

}  // namespace game
