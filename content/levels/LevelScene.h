#pragma once

#include <filesystem>
#include <vector>

#include "content/levels/LevelFile.h"
#include "engine/core/Engine.h"

namespace game {

// Turns level files into scenes: the level's environment and route, then what every level shares.
class LevelScene {
 public:
  // The object whose children, in order, are the route's waypoints.
  static constexpr const char* kWayPointParent = "WayPoints";
  // The object whose children are the level's enemies.
  static constexpr const char* kEnemyParent = "Enemies";

  // Builds the level into the scene being made.
  static void Build(const LevelData& level, const std::filesystem::path& dataDirectory);
  // One scene per level, "LEVEL N" for level N, in level order.
  static std::vector<engine::SceneDefinition> BuildList(const std::vector<LevelData>& levels,
                                                        const std::filesystem::path& dataDirectory);
};

}  // namespace game
