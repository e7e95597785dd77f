/*
 * Runs a level's interface from the start screen to the end panel. LevelStart either hands over to
 * a cutscene or calls Init, which finds the scene's objects, fills the texts and reads the
 * profile. OnPlayBtn folds the start screen away and UiTweenComplete then begins play. LevelFinish
 * stops the player and leads to a result panel, whose buttons go on to FadeManager. Level % 4
 * decides which of the cutscene, gun offer and hint steps a level gets.
 */
#include "game/flow/UiManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/tween/ObjectTweens.h"
#include "engine/ui/Slider.h"
#include "game/cutscenes/FirstCutSceneManager.h"
#include "game/cutscenes/SecondSceneManager.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/VibrationManager.h"
#include "game/flow/FadeManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/RunTimeUsed.h"
#include "game/flow/SaveOrLoadManager.h"
#include "game/flow/TakeNewGun.h"
#include "game/flow/UiPaths.h"
#include "game/player/PlayerMovement.h"
#include "game/player/RopeGun.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ShopManager.h"
#include "game/services/KX_AnalyticsEvents.h"

namespace game {

using engine::ChildOf;
using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Tween;
namespace Tweens = engine::Tweens;

UiManager* UiManager::instance = nullptr;

namespace {
constexpr int kFirstCoins = 50;
// Shared by both shop pulses, so that CheckCoinShop can stop whichever one is running.
constexpr int kShopPulseId = 5;
constexpr int kFastShopPulseCoins = 150;
constexpr int kWinClip = 19;
constexpr int kPowerClip = 18;
constexpr int kSpecialPowerClip = 31;
constexpr int kLevelEndHaptic = 2;
constexpr size_t kSuperPowerButton = 1;
constexpr int kSwitchOnHaptic = 1;
constexpr float kSwitchFoldTime = 0.1f;

GameObject* Get(const UiManager::ObjectRef& ref) {
  return ref.Get();
}

// An empty reference is skipped, so callers may pass objects the scene does not have.
void SetActive(const UiManager::ObjectRef& ref, bool active) {
  if (GameObject* o = ref.Get()) o->SetActive(active);
}
}  // namespace

void UiManager::Awake() {
  instance = this;
  GetGameObject().GetScene().ClearOnUnload(instance);
  SettingOn = false;
}

void UiManager::Start() {
  StartRoutine(LevelStart());
}

// Levels 1, 4, 5, 8, 9 and so on may open with a cutscene. CheckDemo can clear hasDemo again, and
// the level then starts through Init like the others. When the cutscene does play, this routine
// ends without calling Init.
engine::Routine UiManager::LevelStart() {
  hasDemo = false;
  if (Level % 4 == 0 || Level % 4 == 1) {
    hasDemo = true;
    CheckDemo();
    if (hasDemo) {
      // The start screen waits off the screen while the cutscene plays.
      SetPanelActive(kFirstPanel, false);
      SetPanelActive(kStartOverlay, false);
    }
    co_await engine::WaitForSeconds(0.0025f);
  }
  if (hasDemo) {
    // The cutscene calls EnableIt when it ends.
    StartRoutine(DelayCheckCutScene(FirstCutSceneManager::instance != nullptr));
    co_return;
  }
  co_await engine::WaitForSeconds(0.05f);
  Init();
}

// The choice of cutscene is made before the wait, but the instance is read again after it, because
// the object may be gone by then.
engine::Routine UiManager::DelayCheckCutScene(bool first) {
  co_await engine::WaitForSeconds(0.05f);
  if (first) {
    if (FirstCutSceneManager::instance) FirstCutSceneManager::instance->Init();
  } else if (SecondSceneManager::instance) {
    SecondSceneManager::instance->Init();
  }
}

// Leaves hasDemo set unless the run-wide demo flag says to skip. When skipping, the first
// cutscene's object is destroyed, while the second manager stays, because later steps such as
// PranceVictoryDance still call it.
void UiManager::CheckDemo() {
  if (!RunTimeUsed::Instance || !RunTimeUsed::Instance->demo) return;
  hasDemo = false;
  if (FirstCutSceneManager* opening = FirstCutSceneManager::instance)
    engine::Destroy(&opening->GetGameObject());
  else if (SecondSceneManager::instance)
    SecondSceneManager::instance->ActivateNoDemo();
}

// Swings between the object's current scale and the given one without end. The tween gets no id,
// so the Kill calls for the shop and power pulses do not stop it.
void UiManager::Pulse(GameObject& object, float scale, float duration, Ease ease) {
  Tweens::Scale(object.GetTransform(), scale, duration)
      ->SetEase(ease)
      ->SetLoops(Tween::kEndless, LoopType::Yoyo);
}

// Must run before play starts: it fills the camera, canvas and coin references that later methods
// use. It reads Level, so Level has to be set first.
void UiManager::Init() {
  SetPanelActive(kFirstPanel, true);
  SetPanelActive(kStartOverlay, true);
  for (size_t k : {size_t{0}, size_t{5}})
    if (k < _startPanelBtns.size() && _startPanelBtns[k])
      Pulse(_startPanelBtns[k]->GetGameObject(), 1.05f, 2, Ease::OutQuad);

  // The shop and portrait-side cameras are kept here because OnPlayBtn turns their objects off and
  // the end of the level turns the same ones on again.
  MainCamera = engine::Camera::Main();
  if (GameObject* o = GameObject::Find("ShopCamera")) ShopCamera = o->GetComponent<engine::Camera>();
  if (GameObject* o = GameObject::Find("PrtCamera")) PrtCamera = o->GetComponent<engine::Camera>();
  canvas = &GetGameObject();
  _canvas = GetGameObject().GetComponent<engine::ui::Canvas>();

  // Only levels 4, 8, 12 and so on carry the new-gun offer, so NewGunUiPanel is set here for them
  // alone.
  if (Level % 4 == 0) {
    if (LevelHolderUI) LevelHolderUI->SetSprite(LevelHolderPranceSprite);
    NewGunUiPanel = ChildOf(&GetGameObject(), UiPaths::kNewGunPanel);
    if (GameObject* offer = ChildOf(Get(NewGunUiPanel), UiPaths::kNewGunClaimButton))
      Pulse(*offer, 1.1f, 0.3f, Ease::OutQuad);
    WireNewGunOffer();
  }

  if (GameManager::instance) {
    // Each step of the path may come back null; the power bar is then null as well.
    GameObject* bar =
        ChildOf(ChildOf(Get(UiPanel.at(kInPlayPanel)), UiPaths::kInPlayPowerRow), UiPaths::kPowerBar);
    GameManager::instance->PowerBar = bar ? bar->GetComponent<engine::ui::Slider>() : nullptr;
  }
  if (GameObject* logo = Get(logoUI)) Pulse(*logo, 1.1f, 1, Ease::InBounce);

  // The first text shows progress within a group of four and the others the plain number: at level
  // 5, "5/8" and "Level 5".
  for (size_t k = 0; k < LevelTxt.size(); ++k)
    if (LevelTxt[k]) LevelTxt[k]->SetText(k == 0 ? ProgressText(Level) : "Level " + std::to_string(Level));

  if (GameObject* winPulse =
          ChildOf(ChildOf(Get(UiPanel.at(kWinPanel)), UiPaths::kWinContent), UiPaths::kWinExtraCoinButton))
    Pulse(*winPulse, 1.1f, 0.3f, Ease::OutQuad);

  CoinParent = GameObject::Find("_COINS_");
  TargetPos = GameObject::Find("_COINPOS_");
  CoinCollecting = false;
  _spawnDelay = 0.05f;
  _scaleSpeed = 0.5f;
  _moveSpeed = 1;
  // Emptied before the refill, so running Init again does not list the same coins twice.
  coins.clear();
  if (GameObject* parent = Get(CoinParent))
    for (engine::Transform* c : parent->GetTransform().Children()) coins.emplace_back(&c->GetGameObject());
  coinLen = static_cast<int32_t>(coins.size());

  // Releases CheckCartChanceDelay, which polls this flag before it considers the random item.
  InitComplete = true;

  // A negative index turns into a huge size_t, so the size test below rejects it along with
  // indexes past the end.
  size_t picture = static_cast<size_t>(LosePictureIndex(Level));
  if (LosePranceUI && picture < PranceSprite.size()) LosePranceUI->SetSprite(PranceSprite[picture]);

  RunTimeUsed* runTime = RunTimeUsed::Instance;
  auto showHint = [](const ObjectRef& hint) {
    if (GameObject* o = hint.Get()) {
      o->SetActive(true);
      Pulse(*o, 1.2f, 0.25f, Ease::OutQuad);
    }
  };
  // The count has to reach 2, and it restarts from 0 once the hint is shown.
  if (runTime && runTime->upgradeHintCount > 1) {
    runTime->upgradeHintCount = 0;
    showHint(UpgradeHint);
  }
  if (Level % 4 == 2) showHint(ShopHint);

  // CheckProfile loads the coins that CheckCoinShop compares with its limit, so the order matters.
  CheckProfile();
  CheckCoinShop();
}

// Both stored flags mean "switched off" when true. A profile without them reads false, which
// leaves sound and vibration on. The defaults are applied first, so they also hold when there is
// no profile manager.
void UiManager::ApplyStoredSwitches() {
  SaveOrLoadManager* profile = SaveOrLoadManager::instance;
  engine::AudioListener::SetVolume(1);
  if (VibrationManager::instance) VibrationManager::instance->VibrateEnable = true;
  if (!profile) return;
  if (profile->SoundEnable()) {
    engine::AudioListener::SetVolume(0);
    if (soundUI && toggleColor.size() > 1) soundUI->SetColor(toggleColor[1]);
  }
  if (profile->VibrateEnable()) {
    if (vibrateUI && toggleColor.size() > 1) vibrateUI->SetColor(toggleColor[1]);
    if (VibrationManager::instance) VibrationManager::instance->VibrateEnable = false;
  }
}

void UiManager::CheckProfile() {
  ApplyStoredSwitches();
  if (SaveOrLoadManager* profile = SaveOrLoadManager::instance) {
    int32_t stored = profile->Coins();
    // The sentinel -1 means no usable coin value is stored. The player then starts with 50, saved
    // at once so that the next read finds it; a stored 0 is a real balance and stays 0.
    if (stored == -1) {
      coin = kFirstCoins;
      profile->SetCoins(coin);
    } else {
      coin = stored;
    }
  }
  if (CoinUITxt) CoinUITxt->SetText(std::to_string(coin));

  RunTimeUsed* runTime = RunTimeUsed::Instance;
  GameObject* hint = Get(UpgradeHint);
  // A second way to the upgrade hint, after two counted losses. A hint that Init has already shown
  // is left alone, which avoids a second pulse on the same object and keeps LoseTime as it is.
  if (runTime && runTime->LoseTime > 1 && hint && !hint->ActiveSelf()) {
    runTime->LoseTime = 0;
    runTime->upgradeHintCount = 0;
    hint->SetActive(true);
    Pulse(*hint, 1.2f, 0.25f, Ease::OutQuad);
  }
}

// Restarts the shop button's pulse to match the balance: with 149 coins one swing takes 2 seconds,
// with 150 it takes 0.3. The old pulse is killed first, or two tweens would drive the same scale.
void UiManager::CheckCoinShop() {
  Tweens::Kill(kShopPulseId);
  GameObject* button = Get(shopBtn);
  if (!button) return;
  engine::Transform& t = button->GetTransform();
  if (coin >= kFastShopPulseCoins) {
    // The fast pulse first returns the button to scale 1, since the killed one may have stopped
    // midway. The callback holds a handle because the button can be destroyed before it runs, and
    // the new tween takes the same id so that the next call can stop it.
    Tweens::Scale(t, 1, 0.01f)->SetId(kShopPulseId)->OnComplete([h = engine::Handle<GameObject>(button)] {
      if (h)
        Tweens::Scale(h->GetTransform(), 1.05f, 0.3f)
            ->SetLoops(Tween::kEndless, LoopType::Yoyo)
            ->SetId(kShopPulseId);
    });
  } else {
    Tweens::Scale(t, 1.05f, 2)->SetLoops(Tween::kEndless, LoopType::Yoyo)->SetId(kShopPulseId);
  }
}

// Shrinks the logo and then the hand, 0.1 seconds each. A missing one is replaced by an equal
// interval, so play begins after 0.2 seconds either way.
void UiManager::OnPlayBtn() {
  if (ShopCamera) ShopCamera->GetGameObject().SetActive(false);
  if (PrtCamera) PrtCamera->GetGameObject().SetActive(false);
  SetActive(playBtn, false);
  auto sequence = Tweens::Sequence();
  if (GameObject* logo = Get(logoUI)) {
    sequence->Append(Tweens::Scale(logo->GetTransform(), 0, 0.1f));
    sequence->AppendCallback([logoRef = logoUI] { SetActive(logoRef, false); });
  } else {
    sequence->AppendInterval(0.1f);
  }
  if (handUI) {
    sequence->Append(Tweens::Scale(handUI->GetTransform(), 0, 0.1f));
  } else {
    sequence->AppendInterval(0.1f);
  }
  // The sequence can outlive this component, so it holds a handle instead of a bare pointer.
  sequence->AppendCallback([self = engine::Handle<UiManager>(this)] {
    if (self) self->UiTweenComplete();
  });
  // OnSettingClick toggles, so it is called only while the switches are unfolded; otherwise it
  // would open them.
  if (SettingOn) OnSettingClick();
}

// The point where play really begins: the gun is enabled, and the stored power and fire delay pass
// from PlayerManager to GameManager and the gun. Each manager is tested, so a scene without one
// skips just the steps that need it.
void UiManager::UiTweenComplete() {
  KX_AnalyticsEvents::StartLevelProgress(GetLevelFormat());
  SetActive(Items, false);
  RopeGun* gun = _ropeGun.Get();
  if (gun) gun->SetEnabled(true);
  if (GameObject* inPlay = Get(UiPanel.at(kInPlayPanel))) {
    inPlay->SetActive(true);
    Tweens::Scale(inPlay->GetTransform(), 1, 0.1f);
  }
  GameManager* game = GameManager::instance;
  const PlayerManager* inventory = PlayerManager::Instance;
  if (game && inventory) game->Upgrade(inventory->PlayerGunPower);
  if (game) game->playerMovement = playerMovement;
  if (gun && inventory) gun->SetupFireDelay(inventory->PlayerGunFireDelay);
  if (game) game->LoadPower();
  if (PlayerMovement* walker = playerMovement.Get()) walker->SetEnemyTargets();
  StartRoutine(delayForceOffUI());
  SetActive(logoUI, false);
  if (handUI) handUI->GetGameObject().SetActive(false);
  SetPanelActive(kStartOverlay, false);
}

// Hides the same three objects again half a second later, which catches any that became active in
// between.
engine::Routine UiManager::delayForceOffUI() {
  co_await engine::WaitForSeconds(0.5f);
  SetActive(logoUI, false);
  if (handUI) handUI->GetGameObject().SetActive(false);
  SetPanelActive(kStartOverlay, false);
}

void UiManager::OnShopClick() {
  SetPanelActive(kShopPanel, true);
}

// Grows from whatever scale the panel has now, so a panel already at 1 simply appears.
void UiManager::PopIn(GameObject& panel, Ease ease) {
  panel.SetActive(true);
  Tweens::Scale(panel.GetTransform(), 1, 0.1f)->SetEase(ease);
}

// The id is 1 for a win and also serves as the index of the panel to show; any other id is logged
// as a failed level. FinishGame is set before any panel appears, and from then on pause and super
// power clicks are ignored.
void UiManager::LevelFinish(int id) {
  if (PlayerMovement* walker = playerMovement.Get()) walker->SetEnabled(false);
  if (RopeGun* gun = _ropeGun.Get()) gun->SetEnabled(false);
  FinishGame = true;
  SetPanelActive(kInPlayPanel, false);
  const std::string levelName = GetLevelFormat();
  if (id == 1) {
    KX_AnalyticsEvents::CompleteLevelProgress(levelName);
    if (Level % 4 == 0) {
      // The rescue's victory dance shows the win panel when it ends.
      StartRoutine(PranceVictoryDance());
      return;
    }
    ShowFinishPanel();
  } else {
    KX_AnalyticsEvents::FailLevelProgress(levelName);
  }
  if (ShopCamera) ShopCamera->GetGameObject().SetActive(true);
  if (PrtCamera) PrtCamera->GetGameObject().SetActive(true);
  if (VibrationManager::instance) VibrationManager::instance->DoVibrate(kLevelEndHaptic);
  if (GameObject* panel = Get(UiPanel.at(static_cast<size_t>(id)))) PopIn(*panel, Ease::InOutElastic);
}

engine::Routine UiManager::PranceVictoryDance() {
  if (FadeManager::instance) FadeManager::instance->JustFade(0, 0.25f);
  co_await engine::WaitForSeconds(0.2f);
  if (SecondSceneManager::instance) SecondSceneManager::instance->VictoryDance();
}

// Turns the cameras back on itself, because a rescue level leaves LevelFinish before the lines
// that do so.
void UiManager::ShowFinishPanel() {
  if (ShopCamera) ShopCamera->GetGameObject().SetActive(true);
  if (PrtCamera) PrtCamera->GetGameObject().SetActive(true);
  if (VibrationManager::instance) VibrationManager::instance->DoVibrate(kLevelEndHaptic);
  if (GameObject* panel = Get(UiPanel.at(kWinPanel))) PopIn(*panel, Ease::InOutElastic);
  SetActive(FinishPrt, true);
  if (AudioManager::instance) AudioManager::instance->Play(kWinClip);
  StartRoutine(delayNormalCoinButton());
}

// The button takes no clicks while it grows: the 0.125-second wait outlasts the 0.1-second tween.
// It is tested again after each wait because it may be destroyed meanwhile.
engine::Routine UiManager::delayNormalCoinButton() {
  co_await engine::WaitForSeconds(2);
  if (!_normalCoinBtn) co_return;
  _normalCoinBtn->SetInteractable(false);
  Tweens::Scale(_normalCoinBtn->GetTransform(), 1, 0.1f)->SetEase(Ease::Linear);
  co_await engine::WaitForSeconds(0.125f);
  if (_normalCoinBtn) _normalCoinBtn->SetInteractable(true);
}

// The blocker goes up before the fade starts, and FadeBackToMenu takes it down again.
void UiManager::OnFinishBtnClick(bool next) {
  SetPanelActive(kInputBlocker, true);
  OnFinishAdFinish(next);
}

void UiManager::OnFinishAdFinish(bool next) {
  if (FadeManager::instance) FadeManager::instance->Fade(0, next);
}

void UiManager::OnSkipBtnClick() {
  KX_AnalyticsEvents::ClickOnVideo();
  ToggleShopCam(false);
  OnFinishBtnClick(true);
}

// Undoes what OnPauseClick sets. Both settings are engine-wide rather than part of this object, so
// they are restored before the fade begins.
void UiManager::OnRestartBtnClick() {
  engine::AudioListener::SetPause(false);
  engine::Time::SetTimeScale(1);
  if (PlayerMovement* walker = playerMovement.Get()) walker->DisEnemys();
  OnFinishBtnClick(false);
}

// A value of 1 leads to the new-gun offer and any other to the gift panel.
void UiManager::FadeBackToMenu(int c) {
  SetPanelActive(kInputBlocker, false);
  // The win panel gives way under the fade: the offer and the gift show their 3D views behind the canvas.
  SetPanelActive(kWinPanel, false);
  if (c != 1) {
    SetPanelActive(kGiftPanel, true);
    return;
  }
  if (TakeNewGun::Instance) TakeNewGun::Instance->ChangeCam();
  SetActive(NewGunUiPanel, true);
  StartRoutine(DelayNoThanks());
}

// The second offer button appears 4 seconds after the offer, so it cannot be pressed at once.
engine::Routine UiManager::DelayNoThanks() {
  co_await engine::WaitForSeconds(4);
  if (_takeNewGunBtns.size() > 1 && _takeNewGunBtns[1]) {
    GameObject& skip = _takeNewGunBtns[1]->GetGameObject();
    skip.SetActive(true);
    Tweens::Scale(skip.GetTransform(), 1, 0.1f)->SetEase(Ease::InOutBounce);
  }
}

// The target scale comes from the state before the flip: open switches shrink to 0, folded ones
// grow to 1.
void UiManager::OnSettingClick() {
  const float scale = SettingOn ? 0.0f : 1.0f;
  SettingOn = !SettingOn;
  for (engine::ui::Image* image : {soundUI.Get(), vibrateUI.Get()})
    if (image) Tweens::Scale(image->GetTransform(), scale, kSwitchFoldTime);
}

// The current state is read from the listener's volume, not the profile. At volume 1 a click gives
// the second colour, stores true for "off" and sets the volume to 0; the next click reverses all
// three.
void UiManager::OnSoundClick() {
  SaveOrLoadManager* profile = SaveOrLoadManager::instance;
  const bool off = engine::AudioListener::Volume() != 1;
  if (soundUI && toggleColor.size() > 1) soundUI->SetColor(toggleColor[off ? 0 : 1]);
  if (profile) profile->SetSoundEnable(!off);
  engine::AudioListener::SetVolume(off ? 1 : 0);
}

void UiManager::OnVibrateClick() {
  SaveOrLoadManager* profile = SaveOrLoadManager::instance;
  VibrationManager* vibration = VibrationManager::instance;
  const bool off = !vibration || !vibration->VibrateEnable;
  if (vibrateUI && toggleColor.size() > 1) vibrateUI->SetColor(toggleColor[off ? 0 : 1]);
  if (profile) profile->SetVibrateEnable(!off);
  if (!vibration) return;
  vibration->VibrateEnable = off;
  // Only switching on gives a haptic, and only after the flag is set.
  if (off) vibration->DoVibrate(kSwitchOnHaptic);
}

// Time scale serves as the pause state: at 1 the click pauses, at any other value it resumes and
// sets 1. Pausing the listener leaves its volume alone, so the sound switch keeps its setting.
void UiManager::OnPauseClick() {
  GameManager* game = GameManager::instance;
  if ((game && game->loseGame) || FinishGame) return;
  const bool pausing = engine::Time::TimeScale() == 1;
  engine::AudioListener::SetPause(pausing);
  if (game) game->pause = pausing;
  SetPanelActive(kPausePanel, pausing);
  engine::Time::SetTimeScale(pausing ? 0 : 1);
}

// Arms a power only during play, with a full power bar and no power already active. The explosive
// one goes first when the player has it, and using it clears HasExpPower.
void UiManager::OnSuperPowerClick() {
  GameManager* game = GameManager::instance;
  if (!game || game->loseGame || FinishGame || game->Power || game->SpecialPower ||
      game->powerLeft < GameManager::kPowerMax)
    return;
  // Stops the endless pulse that HasPower starts, which would otherwise fight the press animation
  // over the same scale.
  Tweens::Kill(GameManager::kPowerPulseId);
  if (engine::ui::Button* button = SuperPowerButton()) {
    auto press = Tweens::Sequence();
    press->Append(Tweens::Scale(button->GetTransform(), 1, 0.01f));
    // Two yoyo loops make one press: down to 0.8 and back to 1, in 0.2 seconds.
    press->Append(Tweens::Scale(button->GetTransform(), 0.8f, 0.1f)->SetLoops(2, LoopType::Yoyo));
  }
  const bool explosive = game->HasExpPower;
  if (explosive) {
    game->SpecialPower = true;
    game->HasExpPower = false;
  } else {
    game->Power = true;
  }
  GameObject* banner = Get(_powerEnable);
  engine::ui::Image* bannerImage = banner ? banner->GetComponent<engine::ui::Image>() : nullptr;
  if (bannerImage && PowerSprite.size() > 1) bannerImage->SetSprite(PowerSprite[explosive ? 1 : 0]);
  game->RopeForcePower = GameManager::kArmedRopeForce;
  if (AudioManager::instance) AudioManager::instance->Play(kPowerClip);
  if (banner)
    Tweens::Scale(banner->GetTransform(), 3, 0.25f)->SetEase(Ease::Linear)->SetLoops(2, LoopType::Yoyo);
}

void UiManager::OnSpecialPowerClick() {
  if (AudioManager::instance) AudioManager::instance->Play(kSpecialPowerClip);
  if (GameManager::instance) GameManager::instance->TakeSpecialPower();
}

// The id lets OnSuperPowerClick end this pulse.
void UiManager::HasPower() {
  engine::ui::Button* button = SuperPowerButton();
  if (!button) return;
  Tweens::Scale(button->GetTransform(), 1.2f, 0.2f)
      ->SetEase(Ease::InOutBounce)
      ->SetLoops(Tween::kEndless, LoopType::Yoyo)
      ->SetId(GameManager::kPowerPulseId);
}

// The id indexes PowerSprite directly, so it must lie within that list.
void UiManager::ChangePowerSprite(int id) {
  engine::ui::Button* button = SuperPowerButton();
  if (!button) return;
  // The button's face is drawn; the picture it shows is its first child's image when it has one.
  GameObject* icon = ChildOf(&button->GetGameObject(), UiPaths::kIconButtonPicture);
  engine::ui::Image* picture = icon ? icon->GetComponent<engine::ui::Image>() : nullptr;
  if (!picture) picture = button->GetGameObject().GetComponent<engine::ui::Image>();
  if (picture) picture->SetSprite(PowerSprite.at(static_cast<size_t>(id)));
}

engine::ui::Button* UiManager::SuperPowerButton() const {
  return kSuperPowerButton < _gamePlayBtns.size() ? _gamePlayBtns[kSuperPowerButton].Get() : nullptr;
}

void UiManager::CheckCartChance() {
  StartRoutine(CheckCartChanceDelay());
}

// Draws a number and gives up above 50 up to level 10, or above 33 later: a draw of 40 passes at
// level 10 and fails at level 11. RndItemChance must also be set. The panel then comes after a
// random delay, at most 1.5 or 3 seconds.
engine::Routine UiManager::CheckCartChanceDelay() {
  while (!InitComplete) co_await engine::WaitForSeconds(0.1f);
  int r = engine::Random::Global().Range(0, 100);
  const bool early = Level <= 10;
  if (r > (early ? 50 : 33)) co_return;
  if (!RunTimeUsed::Instance || !RunTimeUsed::Instance->RndItemChance) co_return;
  co_await engine::WaitForSeconds(engine::Random::Global().Range(1.0f, early ? 1.5f : 3.0f));
  DelayRndItemPanel();
}

// Checked after the delay, since the player may have moved on: OnPlayBtn hides the play button,
// and an open shop or other panel also keeps the item away.
void UiManager::DelayRndItemPanel() {
  GameObject* play = Get(playBtn);
  GameObject* shop = Get(UiPanel.at(kShopPanel));
  GameObject* other = Get(UiPanel.at(kOtherPanel));
  if (play && play->ActiveSelf() && !(shop && shop->ActiveSelf()) && !(other && other->ActiveSelf()))
    SetActive(RandomItemPanel, true);
}

// Switching off returns to MainCamera, which Init fills in. Without a canvas the call does
// nothing.
void UiManager::ToggleShopCam(bool on) {
  if (!_canvas) return;
  if (on) {
    _canvas->SetRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
    _canvas->SetWorldCamera(ShopCamera.Get());
  } else {
    _canvas->SetRenderMode(engine::ui::RenderMode::ScreenSpaceOverlay);
    _canvas->SetWorldCamera(MainCamera.Get());
  }
}

void UiManager::BlockUiPanel(bool status) {
  SetPanelActive(kInputBlocker, status);
}

// Reads as not blocked when the panel list is too short or the entry is empty.
bool UiManager::BlockPanelStatus() const {
  GameObject* blocker = UiPanel.size() > kInputBlocker ? UiPanel[kInputBlocker].Get() : nullptr;
  return blocker && blocker->ActiveSelf();
}

float UiManager::GetCameraY() const {
  return MainCamera ? MainCamera->GetTransform().LocalEulerAngles().y : 0;
}

void UiManager::SetPanelActive(int index, bool active) {
  SetActive(UiPanel.at(static_cast<size_t>(index)), active);
}

// Pads to three digits, so 7 gives "level007", 42 "level042" and 120 "level120".
std::string UiManager::LevelFormat(int n) {
  const std::string number = std::to_string(n);
  if (n <= 9) return "level00" + number;
  if (n <= 99) return "level0" + number;
  return "level" + number;
}

// Four levels share a picture: 1 to 4 give 0, 5 to 8 give 1. The subtraction keeps the last level
// of a group with its own: 8 / 4 is 2, less 1 is 1. Levels 21 to 28 go by the two ranges above it
// instead.
int UiManager::LosePictureIndex(int n) {
  if (n >= 21 && n <= 25) return 0;
  if (n >= 26 && n <= 28) return 1;
  return n / 4 - (n % 4 == 0 ? 1 : 0);
}

// Rounds up to the next multiple of 4. In C++ -5 % 4 is -1, so adding 4 and taking the remainder
// again gives 3 and "5/8"; level 8 adds 0 and gives "8/8".
std::string UiManager::ProgressText(int n) {
  const int groupEnd = n + ((-n % 4) + 4) % 4;
  return std::to_string(n) + "/" + std::to_string(groupEnd);
}

}  // namespace game
