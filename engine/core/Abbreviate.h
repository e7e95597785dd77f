#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// At most `maxLength` bytes of `text` (cut short with "..."), so that a message quoting what a damaged
// file holds stays readable however much the file holds.
inline std::string Abbreviate(std::string_view text, size_t maxLength = 80) {
  if (text.size() <= maxLength) return std::string(text);
  return std::string(text.substr(0, maxLength)) + "...";
}

}  // namespace engine
