#include "app/GameApp.h"

#include <atomic>
#include <csignal>
#include <cstdio>

#include "app/DataDirectory.h"
#include "app/Profile.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace app {

namespace {

std::atomic<bool> g_stopSignal{false};

void OnStopSignal(int) { g_stopSignal = true; }

constexpr double kHeadlessFrameTime = 1.0 / 60.0;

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
  engine.LoadSceneNow(engine::SceneDefinition{"Empty", {}});

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  const engine::Clock& clock = engine.GetClock();
  auto limitReached = [&] {
    if (options.frames) return clock.frameCount >= static_cast<uint64_t>(*options.frames);
    if (options.seconds) return clock.realTime >= *options.seconds - 1e-9;
    return false;
  };
  while (!limitReached() && !engine.QuitRequested() && !g_stopSignal) engine.RunFrame(kHeadlessFrameTime);

  engine.Quit();
  return 0;
}

}  // namespace app
