/*
 * Changes levels behind a colour fade of one image. Enabling it starts a short wait and then the
 * clearing fade, while Start may send the run to the stored level instead. A darkening Fade first
 * updates the run's counters, and the saved level when moving on; LevelChanger loads the scene
 * once that tween completes. FadeDown darkens and clears within one scene, calling the UI manager
 * in between.
 */
#include "game/flow/FadeManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Memory.h"
#include "engine/core/Scene.h"
#include "engine/core/tween/ObjectTweens.h"
#include "game/flow/GameManager.h"
#include "game/flow/RunTimeUsed.h"
#include "game/flow/SaveOrLoadManager.h"
#include "game/flow/UiManager.h"

namespace game {

FadeManager* FadeManager::instance = nullptr;
engine::Engine* FadeManager::chosenLevelRun_ = nullptr;

namespace {
constexpr float kFadeInDelay = 0.5f;
constexpr float kFadeDownClearShortening = 0.5f;
}  // namespace

void FadeManager::Awake() {
  instance = this;
  GetGameObject().GetScene().ClearOnUnload(instance);
  FadeUI = GetGameObject().GetComponent<engine::ui::Image>();
  LoadSave = true;
}

void FadeManager::OnEnable() {
  StartRoutine(delay());
}

engine::Routine FadeManager::delay() {
  co_await engine::WaitForSeconds(kFadeInDelay);
  Fade(1, false);
}

void FadeManager::KeepChosenLevel(engine::Engine& engine) {
  chosenLevelRun_ = &engine;
  // Registered for clearing so that a later engine, which could be created at the same address, is
  // not taken for the one whose level was chosen.
  engine.PersistentScene().ClearOnUnload(chosenLevelRun_);
}

void FadeManager::Start() {
  SaveOrLoadManager* profile = SaveOrLoadManager::instance;
  UiManager* ui = UiManager::instance;
  if (!LoadSave || !profile || !ui || chosenLevelRun_ == &engine::Engine::Current()) return;
  // A stored -1 counts as no level. When the stored level is the one already showing, no load is
  // asked for, which is also what ends the redirect once the right scene is up.
  int32_t stored = profile->Level();
  // The load takes effect at the end of this frame, before anything of this scene has run a frame.
  if (stored != -1 && stored != ui->Level) engine::Engine::Current().LoadScene(LevelSceneName(stored));
}

void FadeManager::OnApplicationQuit() {
  if (SaveOrLoadManager::instance && UiManager::instance)
    SaveOrLoadManager::instance->SetLevel(UiManager::instance->Level);
}

engine::TweenPtr FadeManager::ColorTo(engine::Color color, float duration) {
  engine::ui::Image* image = FadeUI.Get();
  engine::Handle<engine::ui::Image> h = image;
  return engine::Tweens::ToOn(
      *image, [h] { return h->GetColor(); }, [h](engine::Color c) { h->SetColor(c); }, color, duration);
}

void FadeManager::Fade(int index, bool next) {
  // Every fade hides a moment where a stall does not show: hand memory freed since the last one back.
  engine::ReturnFreedMemory();
  // Clearing the screen ends here: `next` is ignored, and neither the progress nor the scene
  // changes.
  if (index == 1) {
    ColorTo(fadecolor.at(1), fadeDuration);
    return;
  }
  RunTimeUsed* runTime = RunTimeUsed::Instance;
  if (runTime) runTime->RndItemChance = true;
  std::function<void()> completion;
  if (next) {
    if (runTime) {
      runTime->upgradeHintCount = static_cast<uint8_t>(runTime->upgradeHintCount + 1);
      runTime->demo = false;
    }
    const int level = UiManager::instance ? UiManager::instance->Level : 0;
    // The last level is the one whose number equals the build's scene count: with 30 scenes, level
    // 29 leads to 30 and level 30 to 1. Without a UiManager the level counts as 0, which leads to
    // level 1 in a build that has scenes.
    const bool last = engine::Engine::Current().SceneCountInBuild() == level;
    const int target = last ? 1 : level + 1;
    // Stored before the load, because the next scene's Start compares the stored level with its
    // own and would send the player back to the old one.
    if (SaveOrLoadManager::instance) SaveOrLoadManager::instance->SetLevel(target);
    if (runTime) runTime->LoseTime = 0;
    if (GameManager::instance) GameManager::instance->SavePower();
    completion = [self = engine::Handle<FadeManager>(this), name = LevelSceneName(target)] {
      if (self) self->LevelChanger(false, name);
    };
  } else {
    if (runTime) {
      runTime->LoseTime += 1;
      runTime->demo = true;
    }
    completion = [self = engine::Handle<FadeManager>(this)] {
      if (self) self->LevelChanger(true, "");
    };
  }
  ColorTo(fadecolor.at(static_cast<size_t>(index)), fadeDuration)->OnComplete(std::move(completion));
}

void FadeManager::LevelChanger(bool restart, const std::string& sceneName) {
  // Running tweens may still act on objects of the scene about to go, so they are ended before the
  // load is requested.
  engine::Tweens::KillAll();
  engine::Engine& engine = engine::Engine::Current();
  if (restart) {
    engine.LoadScene(engine.ActiveScene().BuildIndex());
  } else {
    engine.LoadScene(sceneName);
  }
}

void FadeManager::FadeDown(int c) {
  ColorTo(fadecolor.at(0), fadeDuration);
  auto sequence = engine::Tweens::Sequence();
  sequence->Append(ColorTo(fadecolor.at(0), fadeDuration));
  sequence->AppendCallback([c] {
    if (UiManager::instance) UiManager::instance->FadeBackToMenu(c);
  });
  // Clearing is half a second shorter than darkening, 0.5 against 1 at the default duration, so
  // fadeDuration has to stay above 0.5.
  sequence->Append(ColorTo(fadecolor.at(1), fadeDuration - kFadeDownClearShortening));
}

void FadeManager::JustFade(int id, float speed) {
  ColorTo(fadecolor.at(static_cast<size_t>(id)), speed);
}

}  // namespace game
