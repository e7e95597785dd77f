#pragma once

#include <filesystem>
#include <string>

namespace app {

// Opens the game's save file in the data directory. With `reset`, the old profile and its backup are
// first moved aside (kept, never deleted). Returns an error message, or "" on success.
std::string OpenProfile(const std::filesystem::path& dataDir, bool reset);

}  // namespace app
