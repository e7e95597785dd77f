// The save file's codec: any bytes either decode or are refused with SaveFormatError, and what decodes
// writes back to a file that decodes to the same values.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/save/SaveCodec.h"
#include "engine/save/SaveError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::SaveValues values;
  try {
    values = engine::DecodeSave(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const engine::SaveFormatError&) {
    return 0;
  }
  // Compared as text: a NaN is not equal to itself.
  const std::string encoded = engine::EncodeSave(values);
  if (engine::EncodeSave(engine::DecodeSave(encoded)) != encoded) __builtin_trap();
  return 0;
}
