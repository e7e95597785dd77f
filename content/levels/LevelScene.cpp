#include "content/levels/LevelScene.h"

#include <memory>
#include <string>

#include "content/prefabs/CommonHierarchy.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameLayers.h"
#include "game/flow/FadeManager.h"

namespace game {

using engine::GameObject;

namespace {

constexpr float kEdgeRounding = 0.08f;
constexpr float kWaterAlpha = 0.72f;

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
    LevelBox surface = water;
    surface.color = surface.color.WithAlpha(kWaterAlpha);
    GameObject* object = Box("Water", root, surface, true, true);
    object->SetLayer(GameLayers::kWater);
  }
  if (level.killZone) Box("KillZone", root, *level.killZone, false, true);
}

void BuildRoute(const LevelData& level) {
  engine::Transform& parent = GameObject::Create(LevelScene::kWayPointParent)->GetTransform();
  for (size_t k = 0; k < level.route.size(); ++k)
    GameObject::Create("WayPoint " + std::to_string(k), &parent)
        ->GetTransform()
        .SetLocalPosition(level.route[k]);
}

}  // namespace

void LevelScene::Build(const LevelData& level, const std::filesystem::path& dataDirectory) {
  BuildEnvironment(level);
  BuildRoute(level);
  CommonHierarchy::Build({level.level, dataDirectory, level.camera.position, level.camera.rotation});
}

std::vector<engine::SceneDefinition> LevelScene::BuildList(const std::vector<LevelData>& levels,
                                                           const std::filesystem::path& dataDirectory) {
  std::vector<engine::SceneDefinition> scenes;
  for (const LevelData& level : levels) {
    auto data = std::make_shared<const LevelData>(level);
    scenes.push_back({FadeManager::LevelSceneName(level.level),
                      [data, dataDirectory](engine::Scene&) { Build(*data, dataDirectory); }});
  }
  return scenes;
}

}  // namespace game
