#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the player or engineer asked for on the command line.
struct Options {
  std::optional<int> level;
  bool headless = false;
  bool autoplay = false;
  // --levels N: the bot plays N levels in a row.
  std::optional<int> levels;
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  std::optional<std::string> screenshot;
  // With screenshot: also save a numbered picture every this many seconds of game time.
  std::optional<double> screenshotEvery;
  std::optional<std::string> dataDir;
  std::optional<std::string> contentDir;
  std::optional<uint64_t> seed;
  bool resetProfile = false;
  bool mute = false;
  // --open PANEL: a name from OpenablePanels().
  std::optional<std::string> openPanel;
  bool help = false;
  bool version = false;
  // --validate: check these level files (none: every shipped level) instead of playing.
  bool validate = false;
  std::vector<std::string> validateFiles;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
  bool Ok() const { return error.empty(); }
};

// Strict parsing: an unknown flag, a missing or malformed value or a conflict is an error. --validate
// stands alone: it takes every argument after it as a level file and no other option.
ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace app
