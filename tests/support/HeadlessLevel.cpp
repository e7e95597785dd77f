/*
 * Builds a complete game on an engine without a window and steps it frame by frame, with or
 * without the bot. The constructor seeds the random numbers, sets up the services and starts the
 * level, in that order; Frames then runs until its count is used up or Done reports an end.
 */
#include "tests/support/HeadlessLevel.h"

#include <stdexcept>

#include "app/EngineServices.h"
#include "app/GameStartup.h"
#include "content/levels/LevelFile.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "game/autoplay/AutoplayBot.h"
#include "tests/support/ShippedLevels.h"

namespace testsupport {

std::vector<int> ShippedLevels() {
  std::vector<int> levels;
  for (const auto& [number, file] : game::LevelFile::LevelFiles(ShippedLevelDirectory()))
    levels.push_back(number);
  return levels;
}

HeadlessLevel::HeadlessLevel(int level, uint64_t seed, Bot bot) {
  // Seeded before the level starts, so that random draws made while it is built follow the seed
  // too.
  engine::Random::Global().Seed(seed);
  engine::Input& input = engine_.AddModule<engine::Input>();
  services_ = std::make_unique<app::EngineServices>(engine_, app::ServiceOptions{data_.Path(), false, true});
  app::GameStartupOptions startup;
  startup.levelDirectory = ShippedLevelDirectory();
  startup.dataDirectory = data_.Path();
  startup.level = level;
  if (app::GameStartupResult started = app::StartGame(engine_, startup); !started.Ok())
    throw std::runtime_error(started.error);
  if (bot == Bot::Plays) bot_ = &engine_.AddModule<game::AutoplayBot>(input);
}

HeadlessLevel::~HeadlessLevel() {
  engine_.Quit();
}

int HeadlessLevel::Frames(int n) {
  int done = 0;
  // Done is asked before each frame, so a finished run returns 0 without stepping the engine.
  for (; done < n && !Done(); ++done) engine_.RunFrame(1.0 / 60.0);
  return done;
}

bool HeadlessLevel::Done() const {
  return (bot_ && bot_->Done()) || engine_.QuitRequested();
}

}  // namespace testsupport
