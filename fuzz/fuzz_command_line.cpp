// The command-line parser: the input is the argument list, split at NUL bytes. Any list either parses or
// gives an error message; a parsed one obeys the parser's own rules.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  const app::ParseResult parsed = app::ParseCommandLine(args);
  if (parsed.Ok()) {
    const app::Options& o = parsed.options;
    if (o.frames && o.seconds) __builtin_trap();
    if (o.level && *o.level < 1) __builtin_trap();
    if (o.validate && args.front() != "--validate") __builtin_trap();
  } else if (parsed.error.empty()) {
    __builtin_trap();
  }
  return 0;
}
