/*
 * Loads the level files, checks the requested level against them and opens the first scene. The
 * engine is changed only after every check has passed, so a failure returns a reason and leaves it
 * as it was.
 */
#include "app/GameStartup.h"

#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "game/GameLayers.h"
#include "game/flow/FadeManager.h"

namespace app {

namespace {

std::string NoSuchLevel(int level, size_t count) {
  // Gives "level 1" for one level and "levels 1 to 12" for twelve.
  return "there is no level " + std::to_string(level) + ": this build has level" +
         (count == 1 ? " 1" : "s 1 to " + std::to_string(count));
}

}  // namespace

GameStartupResult StartGame(engine::Engine& engine, const GameStartupOptions& options) {
  using Failure = GameStartupResult::Failure;
  std::vector<game::LevelData> levels;
  try {
    levels = game::LevelFile::LoadDirectory(options.levelDirectory);
  } catch (const game::LevelFileError& e) {
    return {Failure::BadLevelFile, e.what()};
  }
  if (levels.empty())
    return {Failure::NoLevels, "there are no level files (level_NN.json) in " +
                                   options.levelDirectory.string() +
                                   "; give --content-dir DIR for the directory that holds levels/"};
  // Tested after the empty check, so the range in the message is a real one.
  if (options.level && (*options.level < 1 || static_cast<size_t>(*options.level) > levels.size()))
    return {Failure::NoSuchLevel, NoSuchLevel(*options.level, levels.size())};
  game::GameLayers::Name();
  // Must come before LoadSceneNow, whose index counts into this list.
  engine.SetBuildList(game::LevelScene::BuildList(levels, options.dataDirectory));
  if (options.level) {
    // Set before the scene loads, since the saved level would otherwise take over on its first
    // frame.
    game::FadeManager::KeepChosenLevel(engine);
    // Levels count from 1 and scenes from 0, so --level 3 opens scene 2.
    engine.LoadSceneNow(*options.level - 1);
  } else {
    engine.LoadSceneNow(0);
  }
  return {};
}

}  // namespace app
