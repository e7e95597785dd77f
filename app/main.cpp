/*
 * Parses the command line and runs one mode: help, version, level validation or the game, in that
 * order of precedence. Exit code 2 marks a bad command line, or a validation of the shipped levels
 * when their directory is not found; otherwise validation and the game supply their own code.
 */
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentDirectory.h"
#include "app/GameApp.h"
#include "app/StopSignal.h"
#include "app/ValidateCommand.h"
#include "engine/core/Log.h"

namespace {

constexpr engine::Log kLog("main");

}  // namespace

int main(int argc, char** argv) {
  app::InstallStopSignals();
  // Leaves out argv[0], the program name.
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseCommandLine(args);
  if (!parsed.Ok()) {
    std::fprintf(stderr, "knotshot: %s\nTry 'knotshot --help' for the options.\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(app::HelpText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::printf("knotshot %s\n", KNOTSHOT_VERSION);
    return 0;
  }
  if (parsed.options.validate) {
    const app::ContentDirectory content = app::FindContentDirectory(std::nullopt, app::ExecutablePath());
    // Files named on the command line can be checked without the content directory, so its absence
    // matters only when none are given.
    if (parsed.options.validateFiles.empty() && !content.Found()) {
      kLog.Error("%s", content.NotFoundMessage().c_str());
      return 2;
    }
    return app::RunValidate(parsed.options.validateFiles, std::cout, content.Levels());
  }
  return app::RunGame(parsed.options);
}
