#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Engine.h"

namespace app {

struct GameStartupOptions {
  std::filesystem::path levelDirectory;  // the content directory's levels/
  std::filesystem::path dataDirectory;   // the profile's directory: analytics log and install record
  // The level to start at (the command line's --level); without one the first level opens and the saved
  // level takes over on its first frame.
  std::optional<int> level = std::nullopt;
};

struct GameStartupResult {
  enum class Failure { None, BadLevelFile, NoLevels, NoSuchLevel };
  Failure failure = Failure::None;
  std::string error;  // what went wrong, empty on success

  bool Ok() const { return failure == Failure::None; }
};

// Sets the game up on an engine whose services are in place: names the game's layers, loads every level
// file into the build list (scene "LEVEL N" is level file N) and opens the chosen level, else the first.
// A chosen level is kept over the stored one for the run. On a bad level file (the error names the file,
// the field and the reason), a missing or empty level directory or a chosen level the build does not
// have, nothing is loaded.
GameStartupResult StartGame(engine::Engine& engine, const GameStartupOptions& options);

}  // namespace app
