#include "app/PanelOpener.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flow/FadeManager.h"
#include "game/flow/TakeNewGun.h"
#include "game/flow/UiManager.h"
#include "game/progression/ShopManager.h"

namespace app {

namespace {

constexpr engine::Log kLog("PanelOpener");

// Presses the button on the object named `name` once it shows and takes input.
OpeningStep Press(std::string_view name) {
  return [name] {
    engine::GameObject* object = engine::GameObject::Find(name);
    engine::ui::Button* button = object ? object->GetComponent<engine::ui::Button>() : nullptr;
    return button && button->IsInteractive() && button->Click();
  };
}

// The shop has bound its tab buttons.
bool ShopReady() {
  return game::ShopManager::Instance && !game::ShopManager::Instance->FirstTime;
}

// The fade-in has cleared the screen (a pause before would freeze it dark).
bool ScreenClear() {
  const game::FadeManager* fade = game::FadeManager::instance;
  const auto* image = fade ? fade->GetGameObject().GetComponent<engine::ui::Image>() : nullptr;
  return !image || image->GetColor().a <= 0;
}

// Presses the plain coin button once it has grown in: before that it takes no touch.
bool PressPlainCoinButton() {
  engine::ui::Button* button = game::UiManager::instance->_normalCoinBtn.Get();
  return button && button->IsInteractive() && button->GetTransform().LocalScale().x >= 1 && button->Click();
}

bool StartScreenUp() {
  return game::UiManager::instance && game::UiManager::instance->InitComplete;
}

// Wins the level at once, once play has started.
bool WinOnceStarted() {
  game::UiManager* ui = game::UiManager::instance;
  engine::GameObject* inPlay = ui->UiPanel.at(game::UiManager::kInPlayPanel).Get();
  if (!inPlay || !inPlay->ActiveSelf()) return false;
  ui->LevelFinish(1);
  return true;
}

// The win panel is up: on a boss level it comes after the rescue, and what follows the coins must wait
// for it, or the panel would pop up over them.
bool WinPanelUp() {
  const engine::GameObject* panel = game::UiManager::instance->UiPanel.at(game::UiManager::kWinPanel).Get();
  return panel && panel->ActiveInHierarchy();
}

// The new-gun offer needs a level that offers a gun; on another level the opener says so once and stays
// on the start screen.
bool OfferDue() {
  static bool told = false;
  if (game::TakeNewGun::Instance) return true;
  if (!std::exchange(told, true))
    kLog.Warning("--open newgun: LEVEL %d offers no new gun", game::UiManager::instance->Level);
  return false;
}

// After the win, what the end of the coin reward leads to: 1 the new-gun offer, 2 the gift.
OpeningStep FadeDownTo(int c) {
  return [c] {
    if (!game::FadeManager::instance) return false;
    game::FadeManager::instance->FadeDown(c);
    return true;
  };
}

}  // namespace

const std::vector<OpenablePanel>& OpenablePanels() {
  static const std::vector<OpenablePanel> panels = {
      {"shop", "the shop on its guns tab", {Press("ShopButton")}},
      {"ropes", "the shop on its ropes tab", {Press("ShopButton"), ShopReady, Press("RopesTab")}},
      {"upgrade", "the gun upgrade", {Press("UpgradeButton")}},
      {"settings",
       "the start screen with the sound and vibration switches unfolded",
       {Press("SettingsButton")}},
      {"pause", "play, paused", {Press("PlayButton"), ScreenClear, Press("PauseButton")}},
      {"coins", "the coin flight after a win", {Press("PlayButton"), WinOnceStarted, PressPlainCoinButton}},
      {"gift",
       "the gift panel after a win",
       {Press("PlayButton"), WinOnceStarted, WinPanelUp, FadeDownTo(2)}},
      {"newgun",
       "the new-gun offer after a win (on a level that offers one)",
       {OfferDue, Press("PlayButton"), WinOnceStarted, WinPanelUp, FadeDownTo(1)}},
      {"reward", "the random reward picker", {[] {
         game::UiManager::instance->DelayRndItemPanel();
         return true;
       }}},
  };
  return panels;
}

const OpenablePanel* FindOpenablePanel(std::string_view name) {
  for (const OpenablePanel& panel : OpenablePanels())
    if (panel.name == name) return &panel;
  return nullptr;
}

std::string OpenablePanelNames() {
  std::string names;
  for (const OpenablePanel& panel : OpenablePanels()) {
    if (!names.empty()) names += ", ";
    names += panel.name;
  }
  return names;
}

void PanelOpener::EndFrame() {
  if (Done() || !StartScreenUp()) return;
  if (panel_.steps[next_]()) ++next_;
}

}  // namespace app
