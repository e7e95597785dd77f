// The validator, which builds every level within the limits in a private headless game: any bytes give a
// list of problems, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/levels/LevelValidator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static_cast<void>(game::LevelValidator::ValidateText(
      std::string_view(reinterpret_cast<const char*>(data), size), "fuzz_level.json"));
  return 0;
}
