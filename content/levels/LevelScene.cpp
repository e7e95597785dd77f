/*
 * Builds the game objects of a level from its parsed file. Build makes the environment and the
 * route first, then the common hierarchy, then enemies and players, because the players are handed
 * the waypoint and enemy parents. Pools, props and the optional gun offer follow, and the block
 * pool is stocked last. The children of the route and enemy parents keep the file's order, which
 * lets other code match child k to entry k. BuildList wraps Build in scene definitions that carry
 * their own copy of the level, so nothing is built until a scene is loaded.
 */
#include "content/levels/LevelScene.h"

#include <algorithm>

#include <cmath>
#include <memory>
#include <string>

#include "content/prefabs/CommonHierarchy.h"
#include "content/prefabs/CutsceneStages.h"
#include "content/prefabs/EnemyPrefab.h"
#include "content/prefabs/LevelProps.h"
#include "content/prefabs/PlayerRigs.h"
#include "content/prefabs/PooledEffects.h"
#include "content/prefabs/RewardStage.h"
#include "engine/core/BlockPool.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameLayers.h"
#include "game/enemies/EnemyData.h"
#include "game/enemies/FallDetector.h"
#include "game/flow/FadeManager.h"

namespace game {

using engine::GameObject;

namespace {

// Rounds the visible mesh alone; the collider in Box keeps the full, sharp-edged size.
constexpr float kEdgeRounding = 0.08f;
constexpr float kWaterAlpha = 0.72f;
// Waypoints float this far over the floor they mark, so that the walker's ground ray starts above it.
constexpr float kWaypointLift = 0.05f;
// Blocks stocked for each pooled size up to the largest tween or routine frame of play.
constexpr std::size_t kStockedBlockBytes = 512;
constexpr std::size_t kStockedBlocks = 96;

// Used for the waypoints and for the players' start alike, so that both are at the same height: a
// point at y = 2 becomes 2.05.
engine::Vec3 Lifted(engine::Vec3 point) {
  return point + engine::Vec3(0, kWaypointLift, 0);
}

// Makes one box object under the parent. The collider is added whether or not the box is visible,
// so the kill zone works without a mesh; a trigger reports contacts instead of blocking.
GameObject* Box(const std::string& name, engine::Transform& parent, const LevelBox& box, bool visible,
                bool trigger) {
  GameObject* object = GameObject::Create(name, &parent);
  engine::Transform& t = object->GetTransform();
  t.SetLocalPosition(box.position);
  t.SetLocalEulerAngles(box.rotation);
  if (visible)
    object->AddComponent<engine::MeshRenderer>(engine::Mesh::RoundedBox(box.size, kEdgeRounding),
                                               engine::Material::Create(box.color, name));
  auto* collider = object->AddComponent<engine::BoxCollider>();
  collider->SetSize(box.size);
  collider->SetTrigger(trigger);
  return object;
}

// Platforms are tagged and layered as ground, while walls get neither and are plain obstacles.
// Water and the kill zone are triggers, so bodies pass into them.
void BuildEnvironment(const LevelData& level) {
  engine::Transform& root = GameObject::Create("Environment")->GetTransform();
  for (size_t i = 0; i < level.platforms.size(); ++i) {
    GameObject* platform = Box("Platform " + std::to_string(i), root, level.platforms[i], true, false);
    platform->SetTag("Ground");
    platform->SetLayer(GameLayers::kGround);
  }
  for (size_t i = 0; i < level.walls.size(); ++i)
    Box("Wall " + std::to_string(i), root, level.walls[i], true, false);
  for (const LevelBox& water : level.water) {
    // The level is const, so the translucent colour goes on a copy of the entry.
    LevelBox surface = water;
    surface.color = surface.color.WithAlpha(kWaterAlpha);
    GameObject* object = Box("Water", root, surface, true, true);
    object->SetLayer(GameLayers::kWater);
  }
  if (level.killZone)
    Box(LevelScene::kKillZone, root, *level.killZone, false, true)->AddComponent<FallDetector>();
}

// Waypoints become children in route order. LevelValidator reads them back by child index, so
// nothing else may be added under this parent.
GameObject* BuildRoute(const LevelData& level) {
  GameObject* parent = GameObject::Create(LevelScene::kWayPointParent);
  for (size_t k = 0; k < level.route.size(); ++k)
    GameObject::Create("WayPoint " + std::to_string(k), &parent->GetTransform())
        ->GetTransform()
        .SetLocalPosition(Lifted(level.route[k]));
  return parent;
}

// In file order, so that child k of the parent is the file's enemy k. The prefab already faces the
// player (−Z); the enemies are only moved.
void BuildEnemies(const LevelData& level, GameObject& parent) {
  for (const LevelEnemy& entry : level.enemies) {
    // The kind decides the look and the record; the fields below come from the individual entry.
    EnemyOptions options = LevelScene::EnemyOptionsOf(entry);
    options.positionIndex = entry.floor;
    options.armed = entry.armed;
    options.pursuitDelay = entry.pursuitDelay;
    options.size = entry.size;
    EnemyPrefab::Build(options, &parent.GetTransform())->GetTransform().SetPosition(entry.position);
  }
}

// The players stand on the first waypoint, facing the second.
void BuildPlayersAndEnemies(const LevelData& level, GameObject& wayPoints) {
  // at() throws on a route of fewer than two waypoints, so such a level fails to build rather than
  // reading past the end.
  const engine::Vec3 ahead = level.route.at(1) - level.route.at(0);
  // The angle is measured from +Z towards +X and ignores height: a second waypoint straight along
  // +X gives atan2(3, 0), or 90 degrees, and one along +Z gives 0.
  const float heading = std::atan2(ahead.x, ahead.z) * engine::kRad2Deg;
  GameObject* enemies = GameObject::Create(LevelScene::kEnemyParent);
  // The enemies must be in place before the players and the cutscene stages are built, since both
  // are given this parent.
  BuildEnemies(level, *enemies);
  PlayerRigs::Build({&wayPoints, enemies, Lifted(level.route.front()), heading});
  CutsceneStages::Build(level, *enemies);
}

}  // namespace

// Shouters and thugs share the Grunt kind and differ only in their record. LevelLimits calls this
// too, to size an enemy's body, so a new kind needs its case here for both the build and the
// overlap test.
EnemyOptions LevelScene::EnemyOptionsOf(const LevelEnemy& enemy) {
  switch (enemy.kind) {
    case LevelEnemy::Kind::Heavy:
      return {.kind = EnemyKind::Heavy, .enemyId = EnemyData::kHeavy};
    case LevelEnemy::Kind::Skeleton:
      return {.kind = EnemyKind::Skeleton, .enemyId = EnemyData::kSkeleton};
    case LevelEnemy::Kind::Shouter:
      return {.kind = EnemyKind::Grunt, .enemyId = EnemyData::kShouter};
    case LevelEnemy::Kind::Boss:
      return {.kind = EnemyKind::Boss, .enemyId = EnemyData::kBoss};
    case LevelEnemy::Kind::Thug:
      break;
  }
  return {.kind = EnemyKind::Grunt, .enemyId = EnemyData::kThug};
}

void LevelScene::Build(const LevelData& level, const std::filesystem::path& dataDirectory) {
  BuildEnvironment(level);
  GameObject* wayPoints = BuildRoute(level);
  CommonHierarchy::Build({level.level, dataDirectory, level.camera.position, level.camera.rotation});
  BuildPlayersAndEnemies(level, *wayPoints);
  PooledEffects::Build();
  const auto bosses = std::count_if(level.enemies.begin(), level.enemies.end(), [](const LevelEnemy& enemy) {
    return enemy.kind == LevelEnemy::Kind::Boss;
  });
  // Sized from this level's own entries: five enemies of which one is a boss give 5 and 1.
  PooledEffects::BuildBindingPool(static_cast<int>(level.enemies.size()), static_cast<int>(bosses));
  LevelProps::BuildAll(level);
  if (level.newGun) RewardStage::BuildNewGunOffer(*level.newGun);
  // Routine frames and tweens come from the block pool: the busiest play (every enemy pursuing, deaths
  // greying a few enemies' parts at once) finds its blocks there rather than on the heap.
  engine::BlockPool::Stock(kStockedBlockBytes, kStockedBlocks);
}

std::vector<engine::SceneDefinition> LevelScene::BuildList(const std::vector<LevelData>& levels,
                                                           const std::filesystem::path& dataDirectory) {
  std::vector<engine::SceneDefinition> scenes;
  for (const LevelData& level : levels) {
    // The loader runs later, possibly after the caller's vector is gone, so it owns a copy of the
    // level. Sharing that copy means copying a definition does not copy the level again.
    auto data = std::make_shared<const LevelData>(level);
    scenes.push_back({FadeManager::LevelSceneName(level.level),
                      [data, dataDirectory](engine::Scene&) { Build(*data, dataDirectory); }});
  }
  return scenes;
}

}  // namespace game
