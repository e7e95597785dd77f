#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/tween/Ease.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game {

class PlayerMovement;
class RopeGun;

// Runs one level from its scene load to the win or the loss: waits for the scene to settle, sets up the
// start screen, starts play on the play button, ends play with the win or the lose panel and hands over
// to the level change. Sits on the root of the level's canvas.
class UiManager : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::GameObject>;

  static UiManager* instance;

  // Indices of UiPanel.
  enum Panel {
    kFirstPanel = 0,
    kWinPanel = 1,
    kLosePanel = 2,
    kInPlayPanel = 3,
    kShopPanel = 4,
    kStartOverlay = 5,
    kInputBlocker = 6,
    kPausePanel = 7,
    kGiftPanel = 8,
    kOtherPanel = 9,
    kPanelCount = 10,
  };
  // What a free-coin button grants.
  static constexpr int kFreeCoinAmount = 150;

  std::vector<engine::ui::SpritePtr> PowerSprite;
  engine::ui::SpritePtr LevelHolderPranceSprite;
  std::vector<engine::ui::SpritePtr> PranceSprite;
  ObjectRef FinishPrt;
  std::vector<engine::Color> toggleColor;
  std::vector<ObjectRef> UiPanel;
  std::vector<engine::Handle<engine::ui::Button>> _startPanelBtns;
  std::vector<engine::Handle<engine::ui::Button>> _gamePlayBtns;
  engine::Handle<engine::ui::Button> _normalCoinBtn;
  ObjectRef RandomItemPanel;
  std::vector<engine::Handle<engine::ui::Button>> _takeNewGunBtns;
  engine::Handle<engine::ui::Image> soundUI, vibrateUI;
  engine::Handle<engine::ui::Image> handUI;
  engine::Handle<engine::ui::Image> LevelHolderUI;
  engine::Handle<engine::ui::Image> LosePranceUI;
  ObjectRef logoUI;
  engine::Handle<engine::ui::Text> CoinUITxt;
  std::vector<engine::Handle<engine::ui::Text>> LevelTxt;
  ObjectRef _powerEnable;
  ObjectRef shopBtn;
  ObjectRef Items;
  ObjectRef playBtn;
  ObjectRef NewGunUiPanel;
  ObjectRef ShopHint, UpgradeHint;
  bool Take5xCoin = false;
  // The active player's route walker and rope gun, handed over by the inventory.
  engine::Handle<PlayerMovement> playerMovement;
  engine::Handle<RopeGun> _ropeGun;
  int32_t coin = 0;
  bool FinishGame = false;
  bool SettingOn = false;
  int32_t Level = 1;
  ObjectRef CoinParent, TargetPos;
  float _spawnDelay = 0, _scaleSpeed = 0, _moveSpeed = 0;
  std::vector<ObjectRef> coins;
  bool CoinCollecting = false;
  int32_t coinLen = 0;
  engine::Handle<engine::ui::Canvas> _canvas;
  ObjectRef canvas;
  engine::Handle<engine::Camera> ShopCamera, MainCamera, PrtCamera;
  bool InitComplete = false;
  bool hasDemo = false;
  // The shop screen's coin text, handed over by the shop screen: it counts and flashes with the counter.
  engine::Handle<engine::ui::Text> ShopCoinText;

  // What a coin flight is for (AnimateCoin's status), which decides what follows it.
  enum CoinFlight { kWinCoins = 0, kExtraWinCoins = 1, kFreeCoins = 2, kGiftCoins = 3 };

  void Awake() override;
  void Start() override;

  void Init();
  void EnableIt() { Init(); }
  void CheckDemo();
  void CheckProfile();
  void CheckCoinShop();
  // Shows the balance and stores it.
  void SetCoin();
  // Free coins: 150 at once; `status` is true from the shop screen, false from the gun upgrade.
  void CoinCollecct(bool status);

  void OnPlayBtn();
  void UiTweenComplete();
  void OnShopClick();
  void LevelFinish(int id);
  void ShowFinishPanel();
  void OnFinishBtnClick(bool next);
  void OnFinishAdFinish(bool next);
  void OnRestartBtnClick();
  // Skips the level: moves on to the next one (a rewarded-video button).
  void OnSkipBtnClick();
  void FadeBackToMenu(int c);

  // The settings switches and the pause button.
  void OnSettingClick();
  void OnSoundClick();
  void OnVibrateClick();
  void OnPauseClick();
  // The coin rewards (the win panel's two buttons, free coins, the gift's coins) and the new-gun offer.
  void OnNormalCoinClick();
  void OnExtraCoinClick();
  void OnSkipAddComplete();
  // Starts the gift's coin flight and returns the coins it grants.
  int32_t EndLevelReward();
  void OnClaimGunClick();
  void OnClaimGunFinishAd(int gunId);
  void OnSkipGunClick();
  // Refreshes the coin counters while coins are counted.
  void Update() override;

  // The power meter's buttons and pictures.
  void OnSuperPowerClick();
  void OnSpecialPowerClick();
  void HasPower();
  void ChangePowerSprite(int id);

  void CheckCartChance();
  void DelayRndItemPanel();
  void ToggleShopCam(bool on);
  void BlockUiPanel(bool status);
  bool BlockPanelStatus() const;
  float GetCameraY() const;
  std::string GetLevelFormat() const { return LevelFormat(Level); }

  // The analytics name of level n: "level007", "level042", "level123".
  static std::string LevelFormat(int n);
  // The index into PranceSprite of the lose panel's picture on level n.
  static int LosePictureIndex(int n);
  // The progress text of level n: n over the end of its group of four ("5/8").
  static std::string ProgressText(int n);

 private:
  engine::Routine LevelStart();
  engine::Routine DelayCheckCutScene(bool first);
  engine::Routine PranceVictoryDance();
  engine::Routine delayForceOffUI();
  engine::Routine CheckCartChanceDelay();
  engine::Routine DelayNoThanks();
  engine::Routine delayNormalCoinButton();
  engine::Routine AnimateCoin(int c, int status, bool shop);
  engine::Routine delayFinish(int status);
  void StartCoinFlight(int c, int status, bool shop);
  void CoinReach();
  void WireNewGunOffer();
  void ApplyStoredSwitches();
  engine::ui::Button* SuperPowerButton() const;
  void SetPanelActive(int index, bool active);
  void PopIn(engine::GameObject& panel, engine::Ease ease);
  static void Pulse(engine::GameObject& object, float scale, float duration, engine::Ease ease);
};

}  // namespace game
