#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/tween/Tween.h"
#include "engine/ui/Image.h"

namespace game {

// The full-screen fade image: clears the screen when a scene starts, darkens it before a level change,
// resumes the saved level at start-up, moves on to the next level (level 1 after the last) or reloads
// this one, and stores the level being played on quit.
class FadeManager : public engine::Component {
 public:
  static FadeManager* instance;

  bool LoadSave = false;
  // [0] covers the screen, [1] clears it.
  std::vector<engine::Color> fadecolor;
  float fadeDuration = 1;
  engine::Handle<engine::ui::Image> FadeUI;

  // The scene name of level n.
  static std::string LevelSceneName(int n) { return "LEVEL " + std::to_string(n); }
  // The run of `engine` was started at a level of the player's choosing: the saved-level redirect never
  // overrides it while that engine runs. Everything else (storing the level on quit, the level changes)
  // goes on as always.
  static void KeepChosenLevel(engine::Engine& engine);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnApplicationQuit() override;

  // Index 1 clears the screen; index 0 darkens it and then moves on (next) or reloads the level.
  void Fade(int index, bool next);
  void LevelChanger(bool restart, const std::string& sceneName);
  void FadeDown(int c);
  void JustFade(int id, float speed);

 private:
  engine::Routine delay();
  engine::TweenPtr ColorTo(engine::Color color, float duration);

  // The engine whose run started at a chosen level; cleared when that engine ends.
  static engine::Engine* chosenLevelRun_;
};

}  // namespace game
