#pragma once

#include <filesystem>

namespace testsupport {

// The levels the game ships, in the source tree.
inline std::filesystem::path ShippedLevelDirectory() {
  return std::filesystem::path(KNOTSHOT_SOURCE_DIR) / "content" / "levels";
}

}  // namespace testsupport
