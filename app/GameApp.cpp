#include "app/GameApp.h"

#include <atomic>
#include <csignal>
#include <cstdio>

#include "app/DataDirectory.h"
#include "app/EngineServices.h"
#include "app/GameStartup.h"
#include "app/Profile.h"
#include "app/WindowedRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"

namespace app {

namespace {

std::atomic<bool> g_stopSignal{false};

void OnStopSignal(int) {
  g_stopSignal = true;
}

constexpr double kHeadlessFrameTime = 1.0 / 60.0;
// Frames rendered before a screenshot when --frames is not given: one second, so the scene has settled.
constexpr int64_t kScreenshotFrames = 60;

}  // namespace

int RunGame(const Options& options) {
  std::filesystem::path dataDir = ResolveDataDirectory(options.dataDir);
  if (std::string error = EnsureDirectory(dataDir); !error.empty()) {
    std::fprintf(stderr, "knotshot: %s\n", error.c_str());
    return 1;
  }
  if (std::string error = OpenProfile(dataDir, options.resetProfile); !error.empty()) {
    std::fprintf(stderr, "knotshot: %s\n", error.c_str());
    return 1;
  }

  engine::Engine engine;
  engine::Random::Global().Seed(options.seed.value_or(1));
  engine.AddModule<engine::Input>();
  std::unique_ptr<WindowedRunner> window;
  if (options.screenshot && options.headless) {
    std::fprintf(stderr, "knotshot: --screenshot needs rendering; leave out --headless\n");
    return 2;
  }
  if (!options.headless) {
    std::string error;
    window = WindowedRunner::Open(engine, options.screenshot.has_value(), error);
    if (!window && options.screenshot) {
      std::fprintf(stderr, "knotshot: --screenshot needs rendering, but %s\n", error.c_str());
      return 1;
    }
    if (!window) std::fprintf(stderr, "knotshot: %s; running headless\n", error.c_str());
  }
  EngineServices services(engine, {dataDir, window != nullptr, options.mute});
  GameStartupOptions startup;
  startup.dataDirectory = dataDir;
  if (std::string error = StartGame(engine, startup); !error.empty()) {
    std::fprintf(stderr, "knotshot: %s\n", error.c_str());
    return 1;
  }

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  const engine::Clock& clock = engine.GetClock();
  auto limitReached = [&] {
    if (options.frames) return clock.frameCount >= static_cast<uint64_t>(*options.frames);
    if (options.seconds) return clock.realTime >= *options.seconds - 1e-9;
    return false;
  };
  int exitCode = 0;
  if (options.screenshot) {
    std::string error = window->TakePicture(*options.screenshot, options.frames.value_or(kScreenshotFrames));
    if (!error.empty()) std::fprintf(stderr, "knotshot: %s\n", error.c_str());
    exitCode = error.empty() ? 0 : 1;
  } else if (window) {
    window->Play([&] { return limitReached() || g_stopSignal; });
  } else {
    while (!limitReached() && !engine.QuitRequested() && !g_stopSignal) engine.RunFrame(kHeadlessFrameTime);
  }

  engine.Quit();
  services.Flush();
  return exitCode;
}

}  // namespace app
