#pragma once

#include <algorithm>

#include "content/prefabs/EnemyPrefab.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameLayers.h"
#include "game/enemies/APRController.h"
#include "tests/support/EngineFixture.h"

namespace enemytest {

// An engine with physics and the game's layers, and an empty scene to put floors and enemies in.
class EnemyScene : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    engine.AddModule<engine::PhysicsWorld>();
    game::GameLayers::Name();
    LoadScene([](engine::Scene&) {});
  }
  void TearDown() override { engine::Layers::Reset(); }

  // A static box on the "Ground" layer, its top face centred at `top`.
  engine::GameObject* Floor(engine::Vec3 top = {0, 0, 0}, engine::Vec3 size = {30, 1, 30}) {
    engine::GameObject* floor = engine::GameObject::Create("Ground");
    floor->SetTag("Ground");
    floor->SetLayer(game::GameLayers::kGround);
    floor->GetTransform().SetPosition(top - engine::Vec3(0, size.y / 2, 0));
    floor->AddComponent<engine::BoxCollider>()->SetSize(size);
    return floor;
  }
  // An enemy standing with its feet at `feet`.
  game::APRController* Spawn(engine::Vec3 feet, game::EnemyOptions options = {}) {
    engine::GameObject* enemy = game::EnemyPrefab::Build(options);
    enemy->GetTransform().SetPosition(feet);
    return enemy->GetComponent<game::APRController>();
  }
  engine::GameObject* Target(engine::Vec3 at) {
    engine::GameObject* target = engine::GameObject::Create("Target");
    target->GetTransform().SetPosition(at);
    return target;
  }

  static engine::Vec3 Pelvis(const game::APRController& apr) { return apr.rb[0]->Position(); }
  // Degrees between the pelvis's up axis and the world's.
  static float Tilt(const game::APRController& apr) {
    return engine::Vec3::Angle(apr.rb[0]->Rotation() * engine::Vec3::Up(), engine::Vec3::Up());
  }
  // Degrees between the root's facing, flattened, and the way to `point`.
  static float FacingError(const game::APRController& apr, engine::Vec3 point) {
    engine::Vec3 f = apr.rb[0]->Rotation() * engine::Vec3::Forward();
    engine::Vec3 to = point - Pelvis(apr);
    return engine::Vec3::Angle({f.x, 0, f.z}, {to.x, 0, to.z});
  }
  // Every body part gets the same impulse, as a rope's push gives them.
  static void Push(const game::APRController& apr, engine::Vec3 impulse) {
    for (const auto& body : apr.rb)
      if (body) body->AddForce(impulse, engine::ForceMode::Impulse);
  }
};

}  // namespace enemytest
