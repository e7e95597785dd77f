#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"

namespace app {

struct GameStartupOptions {
  std::filesystem::path levelDirectory = std::filesystem::path(KNOTSHOT_SOURCE_DIR) / "content" / "levels";
  std::filesystem::path dataDirectory;  // the profile's directory: analytics log and install record
};

// Sets the game up on an engine whose services are in place: names the game's layers, loads every level
// file into the build list (scene "LEVEL N" is level file N) and opens the first level, or an empty
// scene when there are no level files. Returns "" or, when a level file is bad, a message naming the
// file, the field and the reason; nothing is loaded then.
std::string StartGame(engine::Engine& engine, const GameStartupOptions& options);

}  // namespace app
