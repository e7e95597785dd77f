/*
 * Builds a small playable level in code and gives tests short access to its managers, its current
 * player and the pools. A test that wants another level changes route, start or extra first and
 * then calls Open, which builds the scene and runs one frame. The static accessors follow
 * singletons that the scene's objects provide, so they are usable only after Open. Touches are
 * queued and take effect when a later frame runs.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "content/prefabs/PlayerRigs.h"
#include "content/prefabs/PooledEffects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/GameLayers.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveOrLoadManager.h"
#include "game/flow/UiManager.h"
#include "game/player/ObjectPooler.h"
#include "game/player/PlayerMovement.h"
#include "game/player/RopeGun.h"
#include "game/progression/PlayerManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataDir.h"

namespace testsupport {

// A small level built by code: a box floor on the ground layer with a route of waypoints on it, the main
// camera, the profile, the game state, the level flow, the fourteen player rigs and the effect pools.
class PlayerFixture : public EngineFixture {
 protected:
  TempDataDir data;
  // Modules are added while the fixture is constructed, after the base class has made the engine
  // and before SetUp. The members are references, so they must not outlive it.
  engine::Input& input = engine.AddModule<engine::Input>();
  engine::ui::EventSystem& events = engine.AddModule<engine::ui::EventSystem>();
  engine::PhysicsWorld& physics = engine.AddModule<engine::PhysicsWorld>();

  // Read only during the scene build, so a change after Open has no effect. The floor reaches from
  // z -14 to 46 and carries both the start at -8 and the last waypoint at 40.
  std::vector<engine::Vec3> route{{0, 0, 0}, {0, 0, 16}, {0, 0, 32}, {0, 0, 40}};
  engine::Vec3 start{0, 0, -8};
  // Runs inside the scene build, after the level's objects exist.
  std::function<void()> extra;

  // Null until the scene is built, and set again by each Open.
  engine::GameObject* waypoints = nullptr;
  engine::GameObject* enemies = nullptr;
  engine::GameObject* floor = nullptr;

  void SetUp() override {
    engine::Screen::SetSize(720, 1280);
    game::GameLayers::Name();
  }

  // Builds the level and runs its first frame.
  void Open() {
    LoadScene([this](engine::Scene&) { Build(); }, "LEVEL 1");
    Frames(1);
  }

  // Dereferenced without a null check, like the accessors below.
  static game::PlayerManager& Manager() { return *game::PlayerManager::Instance; }
  static game::GameManager& Game() { return *game::GameManager::instance; }
  static game::UiManager& Ui() { return *game::UiManager::instance; }
  static game::SaveOrLoadManager& Profile() { return *game::SaveOrLoadManager::instance; }
  static game::ObjectPooler& Pool() { return *game::ObjectPooler::instance; }
  // Looked up on each call, so after a gun change this is the newly active player, while a
  // reference kept from before still names the former one.
  static engine::GameObject& Player() { return *Manager().GetPlayer(); }
  static game::PlayerMovement& Walker() { return *Player().GetComponent<game::PlayerMovement>(); }
  static game::RopeGun& Gun() {
    // The gun is expected on the player's first child, so the order of children in a rig matters.
    return *Player().GetTransform().GetChild(0)->GetGameObject().GetComponent<game::RopeGun>();
  }

  void Touch(engine::PointerEvent::Kind kind, engine::Vec2 at, int finger = 0) {
    input.Queue({kind, finger, at});
  }
  // A finger down in one frame and up in the next.
  void Tap(engine::Vec2 at) {
    Touch(engine::PointerEvent::Kind::Down, at);
    Frames(1);
    Touch(engine::PointerEvent::Kind::Up, at);
    Frames(1);
  }

 private:
  void Build() {
    engine::GameObject::Create("SaveOrLoadManager")->AddComponent<game::SaveOrLoadManager>();
    auto* game = engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
    // A rope id is an index into this list: eight entries serve ids 0 to 7.
    for (uint32_t hex :
         {0xff3b3bu, 0x3d8bffu, 0x46c35au, 0xffd23fu, 0x9b5cffu, 0xff8a2bu, 0x22c1b5u, 0xffffffu})
      game->AllColor.push_back(engine::Color::FromHex(hex));
    // Default entries only, so that an index below kPanelCount stays in range although no panel is
    // built.
    engine::GameObject::Create("Canvas")->AddComponent<game::UiManager>()->UiPanel.resize(
        game::UiManager::kPanelCount);

    auto* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetPosition({0, 7, -18});
    camera->GetTransform().SetEulerAngles({22, 0, 0});
    camera->AddComponent<engine::Camera>();

    floor = engine::GameObject::Create("Floor");
    floor->SetLayer(game::GameLayers::kGround);
    // The box is 1 high and centred at y -0.5, which puts its top at y 0, level with the default
    // waypoints.
    floor->GetTransform().SetPosition({0, -0.5f, 16});
    floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 60});

    waypoints = engine::GameObject::Create("WayPoints");
    for (size_t k = 0; k < route.size(); ++k)
      engine::GameObject::Create("WayPoint " + std::to_string(k), &waypoints->GetTransform())
          ->GetTransform()
          .SetPosition(route[k]);
    enemies = engine::GameObject::Create("Enemies");

    // Needs the waypoints and the enemies object created above, as both are passed in.
    game::PlayerRigs::Build({waypoints, enemies, start, 0});
    game::PooledEffects::Build();
    // Calling an empty std::function throws, hence the test.
    if (extra) extra();
  }
};

}  // namespace testsupport
