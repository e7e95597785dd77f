#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "content/levels/LevelFile.h"

namespace game {

// The bounds a level must keep for the game to run it on a phone; the loader refuses a level outside
// them and the validator names every way it is outside. A level file that reads may still be unplayable:
// 200 enemies on one spot need gigabytes and minutes per second of play, a coordinate of 1e30 breaks the
// physics, a file whose number is not its name's keeps every level from starting.
//  - the level's number is the one in its file's name (level_NN.json), when it has such a name;
//  - at most kMaxEnemies enemies, kMaxProps props, kMaxBoxes boxes (platforms, walls and water together)
//    and kMaxWaypoints waypoints;
//  - every position (camera, boxes, waypoints, props, enemies) within kArenaExtent of the origin on each
//    axis, every size from kMinSize to kMaxSize, every rotation within kMaxRotation degrees;
//  - no two enemies or props (sound zones aside) overlapping at the start.
// New fields of the format get their bounds here too, so that all of them stay in one place.
class LevelLimits {
 public:
  static constexpr size_t kMaxEnemies = 20;
  static constexpr size_t kMaxProps = 64;
  static constexpr size_t kMaxBoxes = 200;
  static constexpr size_t kMaxWaypoints = 64;
  static constexpr float kArenaExtent = 1000;
  static constexpr float kMinSize = 0.05f;
  static constexpr float kMaxSize = 2 * kArenaExtent;
  static constexpr float kMaxRotation = 360;
  // Two objects whose boxes share less than this in every direction only touch (a box standing on another).
  static constexpr float kTouchMargin = 0.05f;

  // Every violation, each as "FILE: OBJECT: RULE" ("level_03.json: enemies[4] (heavy): overlaps ...").
  static std::vector<std::string> Violations(const LevelData& level);
  // Throws LevelFileError with the first violation (and how many more there are) when there is one.
  static void Enforce(const LevelData& level);
};

}  // namespace game
