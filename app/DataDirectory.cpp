/*
 * Chooses the directory for the player's data and makes sure it exists; choosing touches nothing
 * on disk.
 */
#include "app/DataDirectory.h"

#include <cstdlib>
#include <system_error>

namespace app {

std::filesystem::path ResolveDataDirectory(const std::optional<std::string>& override) {
  if (override) return *override;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative or empty XDG_DATA_HOME is ignored, as the XDG rules ask, so the data does not move
  // with the working directory.
  if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "knotshot";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "knotshot";
  // The last resort, with neither variable usable, is a hidden directory under the working
  // directory.
  return std::filesystem::current_path() / ".knotshot";
}

std::string EnsureDirectory(const std::filesystem::path& dir) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return "";
  std::filesystem::create_directories(dir, ec);
  if (ec) return "cannot create the data directory " + dir.string() + ": " + ec.message();
  // Looks again so that success means a directory is really there.
  if (!std::filesystem::is_directory(dir, ec)) return "the data path " + dir.string() + " is not a directory";
  return "";
}

}  // namespace app
