// UiManager's coin rewards: the win panel's coin buttons, free coins and the gift's coins all run the
// same coin flight, after which the level moves on, offers a new gun or opens the gift; and the buttons
// of the new-gun offer.
#include <string>

#include "engine/core/Random.h"
#include "engine/core/tween/ObjectTweens.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/VibrationManager.h"
#include "game/flow/FadeManager.h"
#include "game/flow/SaveOrLoadManager.h"
#include "game/flow/TakeNewGun.h"
#include "game/flow/UiManager.h"
#include "game/flow/UiPaths.h"
#include "game/progression/GiftPanelManager.h"
#include "game/progression/PlayerManager.h"
#include "game/services/KX_AnalyticsEvents.h"

namespace game {

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
namespace Tweens = engine::Tweens;

namespace {
// Lies below kFewCoins, so this reward launches half of the coin images, while the extra reward of
// 125 launches the full set.
constexpr int kWinCoinAmount = 25;
constexpr int kExtraWinCoinAmount = 125;
// The gift pays one of 50, 60, ..., 140.
constexpr int kGiftCoinsMin = 50;
constexpr int kGiftCoinsStep = 10;
// The draw runs from 0 to 9, so the top reward is 50 + 10 * 9 = 140.
constexpr int kGiftCoinsChoices = 10;
// Below this many coins only half of the coin images fly.
constexpr int kFewCoins = 70;
constexpr float kCountSeconds = 2;
// Counted from the launch of the last coin image. The balance count starts before the first
// launch, so its kCountSeconds begin no later than this wait.
constexpr float kFinishWait = 2;
constexpr float kShrinkSeconds = 0.1f;
constexpr float kReturnSeconds = 0.01f;
constexpr engine::Color kFlashColor = engine::Color::FromHex(0x4cd964);

constexpr int kCoinsClip = 21;
constexpr int kClaimClip = 24;
constexpr int kCoinClip = 27;
constexpr int kCoinHaptic = 0;
constexpr int kClaimHaptic = 2;

// The text goes green and back over `seconds` each way.
void FlashGreen(engine::ui::Text& text, float seconds) {
  // The tween outlives this call, so its callbacks hold a handle instead of the reference. Two
  // yoyo loops make one trip to green and one back, which leaves the text in its starting colour.
  engine::Handle<engine::ui::Text> h = &text;
  Tweens::ToOn(
      text.GetGameObject(), [h] { return h->GetColor(); }, [h](engine::Color c) { h->SetColor(c); },
      kFlashColor, seconds)
      ->SetLoops(2, LoopType::Yoyo);
}

void Show(engine::Handle<engine::ui::Text> text, const std::string& value) {
  if (text) text->SetText(value);
}
}  // namespace

// Gives the offer its canvas and the in-play panel, then collects the offer's buttons and connects
// them to this manager. UiPanel must already reach kInPlayPanel, since at() throws on a shorter
// list.
void UiManager::WireNewGunOffer() {
  if (TakeNewGun* offer = TakeNewGun::Instance) {
    offer->_canvas = _canvas;
    offer->gameplay = UiPanel.at(kInPlayPanel);
  }
  GameObject* panel = NewGunUiPanel.Get();
  if (!panel) return;
  // Order matters: the listeners below are bound by position in _takeNewGunBtns, claim first and
  // skip second.
  for (int k : {UiPaths::kNewGunClaimButton, UiPaths::kNewGunSkipButton}) {
    GameObject* child = engine::ChildOf(panel, k);
    if (auto* button = child ? child->GetComponent<engine::ui::Button>() : nullptr)
      _takeNewGunBtns.emplace_back(button);
  }
  // The listener keeps a handle to the manager, so a click that arrives after the manager is gone
  // does nothing.
  auto bind = [self = engine::Handle<UiManager>(this)](engine::ui::Button* button,
                                                       void (UiManager::*action)()) {
    if (button)
      button->OnClick().AddListener([self, action] {
        if (self) (self.Get()->*action)();
      });
  };
  if (!_takeNewGunBtns.empty()) bind(_takeNewGunBtns[0].Get(), &UiManager::OnClaimGunClick);
  if (_takeNewGunBtns.size() > 1) bind(_takeNewGunBtns[1].Get(), &UiManager::OnSkipGunClick);
}

void UiManager::OnNormalCoinClick() {
  if (BlockPanelStatus()) return;
  StartCoinFlight(kWinCoinAmount, kWinCoins, false);
}

void UiManager::OnExtraCoinClick() {
  if (BlockPanelStatus()) return;
  KX_AnalyticsEvents::ClickOnVideo();
  // Set before the flight starts because delayFinish reads it at the end: with no new gun to
  // offer, it leads straight to the next level without a random draw.
  Take5xCoin = true;
  StartCoinFlight(kExtraWinCoinAmount, kExtraWinCoins, false);
}

void UiManager::CoinCollecct(bool status) {
  StartCoinFlight(kFreeCoinAmount, kFreeCoins, status);
}

// The amount is returned at once, while the balance is still counting up to it. A draw of 3 grants
// 50 + 10 * 3 = 80 coins.
int32_t UiManager::EndLevelReward() {
  const int amount = kGiftCoinsMin + kGiftCoinsStep * engine::Random::Global().Range(0, kGiftCoinsChoices);
  StartCoinFlight(amount, kGiftCoins, false);
  return amount;
}

// Common entry of all the coin rewards. It blocks the panels before anything moves; delayFinish
// lifts that block only for free coins, as the other rewards leave the level.
void UiManager::StartCoinFlight(int c, int status, bool shop) {
  BlockUiPanel(true);
  if (GameObject* parent = CoinParent.Get()) parent->SetActive(true);
  if (AudioManager::instance) AudioManager::instance->Play(kCoinsClip);
  StartRoutine(AnimateCoin(c, status, shop));
}

// Counts the balance up while the coin images fly one after another, then hands over to
// delayFinish. Setting CoinCollecting lets Update copy the changing balance into the texts.
engine::Routine UiManager::AnimateCoin(int c, int status, bool shop) {
  CoinCollecting = true;
  if (engine::ui::Text* counter = CoinUITxt.Get()) {
    FlashGreen(*counter, 1);
    FlashGreen(*counter, 0.5f);
  }
  if (engine::ui::Text* shopText = ShopCoinText.Get(); shopText && status == kFreeCoins && shop)
    FlashGreen(*shopText, 0.5f);

  engine::Handle<UiManager> self = this;
  // The end value is fixed here from the current balance: 300 coins plus a reward of 125 count up
  // to 425. The balance is saved once, when the count completes, and not at every step.
  Tweens::ToOn(
      GetGameObject(), [self] { return self->coin; }, [self](int value) { self->coin = value; }, coin + c,
      kCountSeconds)
      ->OnComplete([self] {
        if (self && SaveOrLoadManager::instance) SaveOrLoadManager::instance->SetCoins(self->coin);
      });

  // A reward of 60 with a coinLen of 9 launches 9 / 2 = 4 images, and one of 70 launches 9. The
  // loop also stops at the end of coins, so coinLen may exceed the list.
  const int flying = c < kFewCoins ? coinLen / 2 : coinLen;
  for (int i = 0; i < flying && static_cast<size_t>(i) < coins.size(); ++i) {
    GameObject* image = coins[static_cast<size_t>(i)].Get();
    if (!image) continue;
    image->SetActive(true);
    engine::Transform& t = image->GetTransform();
    // Read before the image moves, so that the last step of the sequence can put it back for the
    // next flight. Without a TargetPos the image grows and shrinks in place.
    const engine::Vec3 home = t.Position();
    const engine::Vec3 target = TargetPos ? TargetPos->GetTransform().Position() : home;
    auto flight = Tweens::Sequence();
    flight->Append(Tweens::Scale(t, 1, _scaleSpeed));
    flight->Append(Tweens::Move(t, target, _moveSpeed)->SetEase(Ease::Linear)->OnComplete([self] {
      if (self) self->CoinReach();
    }));
    // The image shrinks to nothing before it goes home, which keeps the quick return out of sight.
    flight->Append(Tweens::Scale(t, 0, kShrinkSeconds));
    flight->Append(Tweens::Move(t, home, kReturnSeconds));
    // Staggers the launches: the next image starts _spawnDelay later, whether or not this one has
    // landed.
    co_await engine::WaitForSeconds(_spawnDelay);
  }
  StartRoutine(delayFinish(status));
}

void UiManager::CoinReach() {
  if (VibrationManager::instance) VibrationManager::instance->DoVibrate(kCoinHaptic);
  if (AudioManager::instance) AudioManager::instance->Play(kCoinClip);
}

void UiManager::Update() {
  // Outside a coin flight the texts are left alone, so code that changes the balance then has to
  // call SetCoin to show it.
  if (!CoinCollecting) return;
  const std::string balance = std::to_string(coin);
  Show(CoinUITxt, balance);
  Show(ShopCoinText, balance);
  if (GiftPanelManager::Instance) Show(GiftPanelManager::Instance->CoinHolderTXT, balance);
}

// Decides what follows a flight once its coins have had time to land. Clearing CoinCollecting
// first stops the refresh in Update.
engine::Routine UiManager::delayFinish(int status) {
  co_await engine::WaitForSeconds(kFinishWait);
  CoinCollecting = false;
  switch (status) {
    case kWinCoins:
    case kExtraWinCoins: {
      TakeNewGun* offer = TakeNewGun::Instance;
      const PlayerManager* inventory = PlayerManager::Instance;
      // A gun the player does not own yet takes precedence over both the extra-coins choice and
      // the random draw.
      if (offer && inventory && !inventory->HasThisGun(offer->GunID)) {
        if (FadeManager::instance) FadeManager::instance->FadeDown(1);
      } else if (Take5xCoin || engine::Random::Global().Range(0, 100) % 2 == 1) {
        OnFinishBtnClick(true);
      } else if (FadeManager::instance) {
        FadeManager::instance->FadeDown(2);
      }
      break;
    }
    case kFreeCoins:
      // The player stays on the same screen after free coins, so the block raised by
      // StartCoinFlight has to be lifted here.
      BlockUiPanel(false);
      break;
    case kGiftCoins:
      if (GiftPanelManager::Instance) GiftPanelManager::Instance->OffThis();
      OnFinishBtnClick(true);
      break;
    default:
      break;
  }
}

void UiManager::SetCoin() {
  Show(CoinUITxt, std::to_string(coin));
  if (SaveOrLoadManager::instance) SaveOrLoadManager::instance->SetCoins(coin);
}

void UiManager::OnSkipAddComplete() {
  OnFinishBtnClick(true);
}

void UiManager::OnClaimGunClick() {
  if (BlockPanelStatus()) return;
  KX_AnalyticsEvents::ClickOnVideo();
  if (TakeNewGun::Instance) OnClaimGunFinishAd(TakeNewGun::Instance->GunID);
  if (VibrationManager::instance) VibrationManager::instance->DoVibrate(kClaimHaptic);
  OnSkipBtnClick();
}

// Adds the gun to the inventory and stores its id as the player id before OnFinishAdFinish moves
// the flow on.
void UiManager::OnClaimGunFinishAd(int gunId) {
  BlockUiPanel(true);
  if (PlayerManager::Instance) PlayerManager::Instance->AddMoreGun(gunId);
  if (SaveOrLoadManager::instance) SaveOrLoadManager::instance->SetPlayerID(gunId);
  if (AudioManager::instance) AudioManager::instance->Play(kClaimClip);
  OnFinishAdFinish(true);
}

void UiManager::OnSkipGunClick() {
  BlockUiPanel(true);
  KX_AnalyticsEvents::ClickOnVideo();
  OnFinishAdFinish(true);
  if (TakeNewGun::Instance) TakeNewGun::Instance->DisThis();
  if (GameObject* panel = NewGunUiPanel.Get()) panel->SetActive(false);
}

}  // namespace game
