#pragma once

#include <algorithm>

#include "content/prefabs/EnemyKinds.h"
#include "content/prefabs/PooledEffects.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/FollowPlayer.h"
#include "game/flow/GameManager.h"
#include "game/player/ObjectPooler.h"
#include "game/progression/PlayerManager.h"
#include "tests/game/enemies/EnemyScene.h"

namespace enemytest {

// An enemy scene with what the damage model and the pursuit talk to: the game state with three floors,
// the effect pools, a silent audio system and the player (a box tagged "Player" under its manager).
class EnemyFixture : public EnemyScene {
 protected:
  void SetUp() override {
    engine.AddModule<engine::AudioSystem>(engine::AudioOutput::None);
    EnemyScene::SetUp();
    Managers();
  }
  // A new empty scene with the managers, for each case of a table.
  void Fresh() {
    LoadScene([](engine::Scene&) {});
    Managers();
  }
  void Managers() {
    game = engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
    game->InitEnFloor(3);
    game->AllColor.assign(8, engine::Color::Red());
    game->_enemyData = game::EnemyKinds::All();
    game::PooledEffects::Build();
    auto* manager = engine::GameObject::Create("PlayerManager")->AddComponent<game::PlayerManager>();
    player = engine::GameObject::Create("Player", &manager->GetTransform());
    player->SetTag("Player");
    player->SetLayer(game::GameLayers::kPlayer);
    player->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
    player->GetTransform().SetPosition({0, 0.9f, -40});
  }

  // A built enemy's damage model; `id` picks its EnemyData record.
  game::Enemy* SpawnEnemy(engine::Vec3 feet, int id = game::EnemyData::kThug,
                          game::EnemyKind kind = game::EnemyKind::Grunt, int floor = 0) {
    game::APRController* apr = Spawn(feet, {kind, -1, id, floor});
    return apr->GetGameObject().GetComponent<game::Enemy>();
  }

  // Copies of pool `id` in use.
  static int InUse(int id) {
    const auto& pool = game::ObjectPooler::Instance()->_objectsPools.at(static_cast<size_t>(id));
    return static_cast<int>(
        std::count_if(pool.begin(), pool.end(), [](const auto& copy) { return copy && copy->ActiveSelf(); }));
  }
  static engine::GameObject& Part(const game::Enemy& enemy, int entry) {
    return enemy.rb[static_cast<size_t>(entry)]->GetGameObject();
  }
  static game::FollowPlayer& Follow(const game::Enemy& enemy) {
    return *enemy.GetGameObject().GetComponent<game::FollowPlayer>();
  }

  game::GameManager* game = nullptr;
  engine::GameObject* player = nullptr;
};

}  // namespace enemytest
