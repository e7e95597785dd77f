#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/WindowLayout.h"

namespace app {

// The window's size and position from the last windowed run, kept in the data directory (window.json)
// so that the game opens where the player left it.
struct WindowPlacement {
  engine::IntRect rect;  // in window coordinates, as it was when not fullscreen
  bool fullscreen = false;

  static std::filesystem::path File(const std::filesystem::path& dataDir);
  // The stored placement; none when there is no file. A damaged file is reported in `warning` and
  // ignored (the next save replaces it).
  static std::optional<WindowPlacement> Load(const std::filesystem::path& dataDir, std::string& warning);
  // Returns an error message, or "" when it was stored.
  std::string Save(const std::filesystem::path& dataDir) const;
};

}  // namespace app
