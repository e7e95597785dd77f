#pragma once

#include <filesystem>
#include <vector>

#include "content/levels/LevelFile.h"
#include "content/prefabs/EnemyPrefab.h"
#include "engine/core/Engine.h"

namespace game {

// Turns level files into scenes: the level's environment, route and enemies, then what every level shares.
class LevelScene {
 public:
  // The object whose children, in order, are the route's waypoints.
  static constexpr const char* kWayPointParent = "WayPoints";
  // The object whose children are the level's enemies, child k being the file's enemy k.
  static constexpr const char* kEnemyParent = "Enemies";
  // The trigger under the level that counts an enemy falling into it as down.
  static constexpr const char* kKillZone = "KillZone";

  // How an enemy entry of a level file is built: its look and EnemyData record.
  static EnemyOptions EnemyOptionsOf(const LevelEnemy& enemy);
  // Builds the level into the scene being made.
  static void Build(const LevelData& level, const std::filesystem::path& dataDirectory);
  // One scene per level, "LEVEL N" for level N, in level order.
  static std::vector<engine::SceneDefinition> BuildList(const std::vector<LevelData>& levels,
                                                        const std::filesystem::path& dataDirectory);
};

}  // namespace game
