// The level file reader and its limits: any bytes either read or are refused with LevelFileError, and
// whatever reads is held to the limits without a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const game::LevelData level = game::LevelFile::ParseFields(text, "level_03.json");
    static_cast<void>(game::LevelLimits::Violations(level));
  } catch (const game::LevelFileError&) {
  }
  return 0;
}
