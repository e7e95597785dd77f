#include "app/GameStartup.h"

#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "game/GameLayers.h"

namespace app {

std::string StartGame(engine::Engine& engine, const GameStartupOptions& options) {
  std::vector<game::LevelData> levels;
  try {
    levels = game::LevelFile::LoadDirectory(options.levelDirectory);
  } catch (const game::LevelFileError& e) {
    return e.what();
  }
  game::GameLayers::Name();
  engine.SetBuildList(game::LevelScene::BuildList(levels, options.dataDirectory));
  if (levels.empty()) {
    engine.LoadSceneNow(engine::SceneDefinition{"Empty", {}});
  } else {
    engine.LoadSceneNow(0);
  }
  return "";
}

}  // namespace app
