#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/levels/LevelFile.h"

namespace game {

// One thing wrong with a level. An error means the level cannot be played as it is; a warning marks what
// plays badly (an enemy out of the player's reach, one standing on nothing, no kill zone). The message
// names the file, the object and the rule: "level_03.json: enemies[2] (heavy): ...".
struct LevelProblem {
  enum class Severity { Error, Warning };
  Severity severity = Severity::Error;
  std::string message;
};

// Checks a level before it ships. A file must load (the loader refuses a bad field, a route of fewer than
// two waypoints and an enemy whose floor is not a waypoint) and keep the bounds of LevelLimits, each
// violation an error of its own; the level is then built in a private headless engine and the built scene
// must hold what the game needs:
//  - errors: every object the game looks up by name or tag; the route ("WayPoints") with at least two
//    waypoints; the enemies' parent ("Enemies"); for every enemy a floor below the route's waypoint count
//    and an EnemyData id that indexes GameManager._enemyData; effect pools 0 to 14 in the ObjectPooler,
//    each with a template, a parent and at least one copy; the level's kill zone with its FallDetector;
//    on a level numbered 4k + 1 or 4k, its cutscene's manager;
//  - warnings: an enemy whose floor is at or past the winning waypoint (len − 2, never stopped at), one
//    farther than the player's 30 units from its floor's waypoint, one no straight shot from that
//    waypoint reaches past the walls and platforms, one whose feet are not on a platform's top, one
//    starting inside a wall or platform, one whose pursuit range (its distance to its floor's waypoint
//    plus 5) reaches the player's start, so that it sets off before play; no enemies; no kill zone, or
//    one that overlaps a platform; a cutscene whose princess does not stand on a platform's top.
class LevelValidator {
 public:
  static std::vector<LevelProblem> ValidateFile(const std::filesystem::path& path);
  static std::vector<LevelProblem> ValidateText(std::string_view text, const std::string& fileName);
  // The scene checks above on `level` built as the current engine's active scene (by LevelScene::Build),
  // before its first frame.
  static std::vector<LevelProblem> CheckScene(const LevelData& level);
  static bool HasErrors(const std::vector<LevelProblem>& problems);
};

}  // namespace game
