#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/TempDataDir.h"

namespace app {
class EngineServices;
}
namespace game {
class AutoplayBot;
}

namespace testsupport {

// The shipped levels' numbers, from the level files' names alone (cheap enough for test registration).
std::vector<int> ShippedLevels();

// A shipped level run headless and muted from a fresh profile, frame by frame at 1/60 s. With the bot it
// plays as `knotshot --headless --autoplay --mute --level N --seed S` does; without it the level waits on
// its start screen, its scene running (enemies balancing, props, the menu's animations).
class HeadlessLevel {
 public:
  enum class Bot { Plays, Absent };
  HeadlessLevel(int level, uint64_t seed, Bot bot = Bot::Plays);
  ~HeadlessLevel();

  // Runs up to `n` frames, fewer when the bot is done with the level or the game quit; returns the frames
  // run.
  int Frames(int n);
  bool Done() const;
  engine::Engine& Engine() { return engine_; }

 private:
  TempDataDir data_;
  engine::Engine engine_;
  std::unique_ptr<app::EngineServices> services_;
  game::AutoplayBot* bot_ = nullptr;
};

}  // namespace testsupport
