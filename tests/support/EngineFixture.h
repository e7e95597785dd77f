#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace testsupport {

// A fresh engine per test, with a scene made by a function and frames of 1/60 s.
class EngineFixture : public ::testing::Test {
 protected:
  engine::Engine engine;

  engine::Scene& LoadScene(std::function<void(engine::Scene&)> build, std::string name = "Test") {
    return engine.LoadSceneNow(engine::SceneDefinition{std::move(name), std::move(build)});
  }
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  // Runs `seconds` of 60 fps frames, calling `each` after every frame.
  template <class Fn>
  void Run(double seconds, Fn each) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) {
      Frames(1);
      each();
    }
  }
  void Run(double seconds) {
    Run(seconds, [] {});
  }
  // Runs frames until `seconds` of real time have passed.
  void Seconds(double seconds, double dt = 1.0 / 60.0) {
    double end = engine.GetClock().realTime + seconds - 1e-9;
    while (engine.GetClock().realTime < end) engine.RunFrame(dt);
  }
};

}  // namespace testsupport
