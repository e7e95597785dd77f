#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// Where the profile, the analytics log and the install id live: the --data-dir, else
// $XDG_DATA_HOME/knotshot, else ~/.local/share/knotshot.
std::filesystem::path ResolveDataDirectory(const std::optional<std::string>& override);

// Creates the directory (and its parents) when missing. Returns an error message, or "" on success.
std::string EnsureDirectory(const std::filesystem::path& dir);

}  // namespace app
