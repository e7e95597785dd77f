/*
 * Runs the game once from parsed options to exit code. RunGame finds the content, prepares the
 * data directory and profile, opens a window unless told not to, adds the services and loads the
 * scenes. It then drives frames in one of three ways: taking a picture, playing in the window, or
 * looping without one. An autoplay bot can play in each of them, and its results then decide the
 * exit code unless the picture failed.
 */
#include "app/GameApp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/ContentDirectory.h"
#include "app/DataDirectory.h"
#include "app/EngineServices.h"
#include "app/GameStartup.h"
#include "app/PanelOpener.h"
#include "app/Profile.h"
#include "app/StopSignal.h"
#include "app/WindowedRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "game/autoplay/AutoplayBot.h"

namespace app {

namespace {

constexpr engine::Log kLog("GameApp");

// The fixed step of a run without a window; it also converts --screenshot-every from seconds to
// frames.
constexpr double kHeadlessFrameTime = 1.0 / 60.0;
// Frames rendered before a screenshot when --frames is not given: one second, so the scene has settled.
constexpr int64_t kScreenshotFrames = 60;
constexpr int kAutoplayLossExitCode = 3;

// One line per level the bot played, and the level it was still playing when the run was cut short.
// Returns the exit code the bot's play calls for.
int ReportAutoplay(const game::AutoplayBot& bot) {
  // A local list, so that adding the unfinished level leaves the bot's own results alone.
  std::vector<game::AutoplayLevelResult> results = bot.Results();
  if (std::optional<game::AutoplayLevelResult> playing = bot.InProgress()) results.push_back(*playing);
  for (const game::AutoplayLevelResult& result : results) {
    std::printf("%s\n", result.Line().c_str());
    for (const std::string& fall : result.freeFalls)
      kLog.Warning("LEVEL %d: %s without being hit or pushed", result.level, fall.c_str());
  }
  std::fflush(stdout);
  // A stall is a failure of the game and not a lost level, so it gives 1 ahead of the win or loss
  // code.
  if (bot.RewardsStalled()) {
    kLog.Error("the rewards after LEVEL %d did not lead to the next level", bot.Results().back().level);
    return 1;
  }
  return bot.AllWon() ? 0 : kAutoplayLossExitCode;
}

}  // namespace

int RunGame(const Options& options) {
  const ContentDirectory content = FindContentDirectory(options.contentDir, ExecutablePath());
  if (!content.Found()) {
    kLog.Error("%s", content.NotFoundMessage().c_str());
    return 2;
  }
  std::filesystem::path dataDir = ResolveDataDirectory(options.dataDir);
  if (std::string error = EnsureDirectory(dataDir); !error.empty()) {
    kLog.Error("%s", error.c_str());
    return 1;
  }
  if (std::string error = OpenProfile(dataDir, options.resetProfile); !error.empty()) {
    kLog.Error("%s", error.c_str());
    return 1;
  }

  // Declared before window and services, so it is destroyed after them; the services go first,
  // while the window still exists.
  engine::Engine engine;
  // Without --seed the generator starts from 1, so such runs also share the same starting state.
  engine::Random::Global().Seed(options.seed.value_or(1));
  engine.AddModule<engine::Input>();
  std::unique_ptr<WindowedRunner> window;
  if (options.screenshot && options.headless) {
    kLog.Error("--screenshot needs rendering; leave out --headless");
    return 2;
  }
  // A window that cannot be opened ends the run only when a picture was asked for. Otherwise
  // window stays null and the run goes on as a headless one, which can also turn it into the
  // autoplay demo below.
  if (!options.headless) {
    std::string error;
    window = WindowedRunner::Open(engine, options.screenshot.has_value(), dataDir, error);
    if (!window && options.screenshot) {
      kLog.Error("--screenshot needs rendering, but %s", error.c_str());
      return 1;
    }
    if (!window) kLog.Warning("%s; running headless", error.c_str());
  }
  // Stopped before any scene exists: there is nothing to store.
  if (StopRequested()) return 0;
  // Passes whether a window really exists, not what was asked for, so a fallback to headless gets
  // no sound device or UI renderer.
  EngineServices services(engine, {dataDir, window != nullptr, options.mute});
  GameStartupOptions startup;
  startup.levelDirectory = content.Levels();
  startup.dataDirectory = dataDir;
  startup.level = options.level;
  if (GameStartupResult started = StartGame(engine, startup); !started.Ok()) {
    kLog.Error("%s", started.error.c_str());
    return 2;  // a level that cannot be loaded, as for one the build does not have
  }

  // The pointer is safe to dereference because the parser accepted only known names, and the panel
  // lives in a static table that outlasts the module holding a reference to it.
  if (options.openPanel) engine.AddModule<PanelOpener>(*FindOpenablePanel(*options.openPanel));

  // A headless run with no limit and no bot would never end.
  const bool demo = !window && !options.autoplay && !options.frames && !options.seconds;
  if (demo) kLog.Info("no --frames or --seconds given: playing the autoplay demo");
  game::AutoplayBot* bot = nullptr;
  if (options.autoplay || demo) {
    game::AutoplaySettings settings;
    settings.levels = options.levels.value_or(1);
    bot = &engine.AddModule<game::AutoplayBot>(*engine.GetModule<engine::Input>(), settings);
  }

  // Kept as a reference so that the lambdas below see the clock move on with each frame.
  const engine::Clock& clock = engine.GetClock();
  auto limitReached = [&] {
    if (options.frames) return clock.frameCount >= static_cast<uint64_t>(*options.frames);
    // Summing steps of 1/60 s can end a hair under the limit through rounding; the small tolerance
    // avoids running one frame too many.
    if (options.seconds) return clock.realTime >= *options.seconds - 1e-9;
    return false;
  };
  auto stop = [&] { return limitReached() || StopRequested() || (bot && bot->Done()); };
  int exitCode = 0;
  if (options.screenshot) {
    // Seconds become a whole number of frames: 0.5 gives 30, and 0.001 rounds to 0 and is raised
    // to 1, because 0 stands for no picture sequence.
    const int64_t every =
        options.screenshotEvery
            ? std::max<int64_t>(1, std::llround(*options.screenshotEvery / kHeadlessFrameTime))
            : 0;
    // window cannot be null here: a screenshot without one has already returned above.
    std::string error =
        window->TakePicture(*options.screenshot, options.frames.value_or(kScreenshotFrames), every);
    if (!error.empty()) kLog.Error("%s", error.c_str());
    exitCode = error.empty() ? 0 : 1;
  } else if (window) {
    window->Play(stop);
  } else {
    while (!stop() && !engine.QuitRequested()) engine.RunFrame(kHeadlessFrameTime);
  }
  // A failed picture keeps its exit code 1, and the bot's lines are then not printed.
  if (bot && exitCode == 0) exitCode = ReportAutoplay(*bot);

  // Quit comes before Flush so that analytics recorded while quitting are written as well.
  engine.Quit();
  services.Flush();
  return exitCode;
}

}  // namespace app
