#pragma once

#include "content/levels/LevelFile.h"
#include "engine/core/GameObject.h"

namespace game {

// The cutscenes of a level, set up from its number and its own data so that any level gets them: on
// levels 4k + 1 the opening cutscene (FirstCutSceneManager with the princess, the cage, the boss and four
// men around the princess's place), on levels 4k the boss level's opening view and rescue
// (SecondSceneManager with the princess in her cage, and animated copies of the boss floor's enemies,
// which stand in for the ragdoll enemies until the view ends). The princess stands a little past the
// route's end, facing back along its last leg, unless the level file places her.
class CutsceneStages {
 public:
  // Object names of the managers' objects.
  static constexpr const char* kOpening = "FirstCutScene";
  static constexpr const char* kBossStage = "SecondCutScene";
  // How far past the route's last waypoint the princess stands.
  static constexpr float kPastRouteEnd = 1.5f;

  // Builds the level's cutscene, if its number has one, into the scene being made; `enemies` holds the
  // level's enemies, child k being the file's enemy k.
  static void Build(const LevelData& level, engine::GameObject& enemies);
  // Where the princess stands and the way the player looks to see her.
  static LevelCutscene Placement(const LevelData& level);
  // The route floor whose enemies the boss level's opening view shows: the boss's, else the last one
  // that has enemies; −1 for a level without enemies.
  static int BossFloor(const LevelData& level);
};

}  // namespace game
