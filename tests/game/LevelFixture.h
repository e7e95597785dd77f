#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/AnalyticsSink.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/GameLayers.h"
#include "game/flow/UiManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataDir.h"

namespace testsupport {

// The headless game over the two test levels (LEVEL 1: a route without enemies, LEVEL 2: a route with a
// raised floor), a fresh profile, analytics into a temporary log, and touches through the input layer.
class LevelFixture : public EngineFixture {
 protected:
  static std::filesystem::path LevelDirectory() {
    return std::filesystem::path(__FILE__).parent_path() / "levels";
  }

  TempDataDir data;
  engine::Input& input = engine.AddModule<engine::Input>();
  engine::ui::EventSystem& events = engine.AddModule<engine::ui::EventSystem>();
  engine::PhysicsWorld& physics = engine.AddModule<engine::PhysicsWorld>();
  engine::AnalyticsSink& analytics =
      engine.AddModule<engine::AnalyticsSink>(engine::AnalyticsSink::FileIn(data.Path()));

  void SetUp() override {
    engine::Screen::SetSize(720, 1280);
    game::GameLayers::Name();
    engine.SetBuildList(
        game::LevelScene::BuildList(game::LevelFile::LoadDirectory(LevelDirectory()), data.Path()));
  }

  void Open(int level) { engine.LoadSceneNow(level - 1); }
  static game::UiManager& Ui() { return *game::UiManager::instance; }
  std::string SceneName() const { return engine.ActiveScene().Name(); }

  // Runs frames until the start screen is set up: at most a second, or the length of a cutscene.
  void Settle() {
    constexpr int kLongestStart = 15 * 60;
    for (int i = 0; i < kLongestStart && !(game::UiManager::instance && Ui().InitComplete); ++i) Frames(1);
    ASSERT_TRUE(game::UiManager::instance && Ui().InitComplete) << "the start screen was not set up";
  }

  // A finger pressed and lifted on the middle of a UI object; a frame first lays out what was just shown.
  void Press(const engine::GameObject& object) {
    Frames(1);
    engine::Vec2 at = object.GetComponent<engine::ui::RectTransform>()->ScreenBounds().Center();
    input.Queue({engine::PointerEvent::Kind::Down, 0, at});
    Frames(1);
    input.Queue({engine::PointerEvent::Kind::Up, 0, at});
    Frames(1);
  }

  static bool Shown(const game::UiManager::ObjectRef& object) {
    return object && object->ActiveInHierarchy();
  }
  static bool PanelShown(int panel) { return Shown(Ui().UiPanel.at(static_cast<size_t>(panel))); }

  // The analytics events logged so far.
  std::vector<nlohmann::json> Events() {
    analytics.Flush();
    std::vector<nlohmann::json> out;
    std::ifstream in(analytics.File());
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  std::vector<std::string> Progressions() {
    std::vector<std::string> out;
    for (const auto& e : Events())
      if (e["category"] == "progression")
        out.push_back(e["status"].get<std::string>() + " " + e["progression"].get<std::string>());
    return out;
  }
};

}  // namespace testsupport
