#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The environment variable that points the game at its content, like --content-dir.
inline constexpr const char* kContentDirVariable = "KNOTSHOT_CONTENT_DIR";

// Where the game's content (levels/ and what else ships with it) was found, or the places looked in.
struct ContentDirectory {
  std::filesystem::path directory;              // empty when none was found
  std::vector<std::filesystem::path> searched;  // in the order they were tried
  bool Found() const { return !directory.empty(); }
  std::filesystem::path Levels() const { return directory / "levels"; }
  // "no content directory: looked in A, B; ..." for a failed search.
  std::string NotFoundMessage() const;
};

// The content directory: `override` (--content-dir) or else $KNOTSHOT_CONTENT_DIR when given, taken as
// it is; otherwise the first of ../share/knotshot (an installed game) and share/knotshot (the build
// tree, which links it to the sources) beside `executable` that exists.
ContentDirectory FindContentDirectory(const std::optional<std::string>& override,
                                      const std::filesystem::path& executable);

// The running program's own file (through /proc/self/exe); empty when that cannot be read.
std::filesystem::path ExecutablePath();

}  // namespace app
