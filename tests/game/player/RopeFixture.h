#pragma once

#include <string>
#include <vector>

#include "content/prefabs/PooledEffects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/player/ObjectPooler.h"
#include "game/player/RopeGunMover.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace ropetest {

// The enemy scene with the effect pools filled, a rope colour table of distinct colours and ways to
// fire projectiles as the gun does (placed, aimed, then activated).
class RopeFixture : public enemytest::EnemyFixture {
 protected:
  void SetUp() override {
    EnemyFixture::SetUp();
    Ready();
  }
  // A new scene with the managers and filled pools.
  void Reset() {
    Fresh();
    Ready();
  }
  void Ready() {
    game->AllColor = {engine::Color::Red(),    engine::Color::Green(),    engine::Color::Blue(),
                      engine::Color::Yellow(), engine::Color(0, 1, 1, 1), engine::Color(1, 0.5f, 0, 1)};
    Frames(1);
  }

  static game::ObjectPooler& Pool() { return *game::ObjectPooler::Instance(); }
  static engine::GameObject* Fire(engine::Vec3 from, engine::Vec3 direction) {
    engine::GameObject* projectile = Pool().GetObject(game::ObjectPooler::kProjectile);
    projectile->GetTransform().SetPositionAndRotation(from, engine::Quat::LookRotation(direction));
    projectile->SetActive(true);
    return projectile;
  }
  static game::RopeGunMover& Mover(engine::GameObject& projectile) {
    return *projectile.GetComponent<game::RopeGunMover>();
  }
  // Runs frames until the projectile's first contact, at most `seconds`; false when it never came.
  bool UntilContact(engine::GameObject& projectile, double seconds = 1.5) {
    for (int i = 0; i < seconds * 60; ++i) {
      Frames(1);
      if (!projectile.ActiveSelf() || !Mover(projectile).dis) return true;
    }
    return false;
  }
  // A static box with this tag, centred at `at`.
  static engine::GameObject* Block(const char* tag, engine::Vec3 at, engine::Vec3 size = {2, 2, 0.4f}) {
    engine::GameObject* block = engine::GameObject::Create(tag);
    block->SetTag(tag);
    block->GetTransform().SetPosition(at);
    block->AddComponent<engine::BoxCollider>()->SetSize(size);
    return block;
  }
  // The children of `parent` made from binding templates, by the template's root name.
  static std::vector<engine::GameObject*> Bindings(engine::Transform& parent, const std::string& name) {
    std::vector<engine::GameObject*> out;
    for (int k = 0; k < parent.ChildCount(); ++k)
      if (parent.GetChild(k)->GetGameObject().Name() == name)
        out.push_back(&parent.GetChild(k)->GetGameObject());
    return out;
  }
};

}  // namespace ropetest
