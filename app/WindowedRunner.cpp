/*
 * Drives the engine from an SDL window, either in real time for play or at a fixed step for
 * pictures. Open builds the window first, then the render module on it, then the runner. Before
 * each frame, PumpEvents feeds SDL events to the input translator and publishes the current game
 * area to it and to Screen. Play then runs and swaps frames at the clock's target rate, while
 * TakePicture runs them without waiting and saves chosen ones.
 */
#include "app/WindowedRunner.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "app/WindowPlacement.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Screenshot.h"

namespace app {

namespace {

constexpr engine::Log kLog("WindowedRunner");

constexpr double kPictureFrameTime = 1.0 / 60.0;

engine::Input& InputOf(engine::Engine& engine) {
  // Reuses an input module the engine already has, so that the translator feeds the same one the
  // game reads.
  if (engine::Input* input = engine.GetModule<engine::Input>()) return *input;
  return engine.AddModule<engine::Input>();
}

}  // namespace

WindowedRunner::WindowedRunner(engine::Engine& engine, std::shared_ptr<engine::Window> window,
                               engine::Input& input)
    : engine_(engine), window_(std::move(window)), translator_(input) {}

std::unique_ptr<WindowedRunner> WindowedRunner::Open(engine::Engine& engine, bool forPicture,
                                                     const std::filesystem::path& dataDir,
                                                     std::string& error) {
  engine::WindowSettings settings;
  if (!forPicture) {
    settings.fitDisplay = true;
    std::string warning;
    if (std::optional<WindowPlacement> last = WindowPlacement::Load(dataDir, warning)) {
      settings.remembered = last->rect;
      settings.fullscreen = last->fullscreen;
    }
    if (!warning.empty()) kLog.Warning("%s", warning.c_str());
  }
  std::shared_ptr<engine::Window> window = engine::Window::Open(settings, error);
  if (!window) return nullptr;
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  // Compared with the driver actually in use: with the variable unset this is false, and an
  // offscreen window is refused for play.
  bool askedFor = requested && window->VideoDriver() == requested;
  if (!forPicture && window->VideoDriver() == "offscreen" && !askedFor) {
    error = "no display found";
    return nullptr;
  }
  try {
    engine.AddModule<engine::RenderModule>(window);
  } catch (const std::runtime_error& e) {
    error = std::string("the renderer cannot start: ") + e.what();
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<WindowedRunner> runner(new WindowedRunner(engine, std::move(window), InputOf(engine)));
  // For a picture dataDir_ stays empty, which makes RememberPlacement do nothing.
  if (!forPicture) runner->dataDir_ = dataDir;
  // Sets the Screen size and the translator's sizes before the caller gets the runner, so that
  // code running ahead of the first frame already sees them.
  runner->PumpEvents();
  return runner;
}

bool WindowedRunner::PumpEvents() {
  bool open = window_->PollEvents([&](const SDL_Event& e) {
    // Holding F11 sends repeated key events; skipping them keeps one press to one toggle. The key
    // still reaches the translator.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) window_->ToggleFullscreen();
    translator_.Handle(e);
  });
  // Sizes are read after the events so that a resize applies to the frame about to run.
  int ww, wh, dw, dh;
  window_->WindowSize(ww, wh);
  window_->DrawableSize(dw, dh);
  const engine::IntRect area = engine::FitGameArea(dw, dh);
  // The translator gets both sizes because window coordinates and drawable pixels differ on
  // high-density displays.
  translator_.SetSizes(ww, wh, dw, dh);
  translator_.SetGameArea(area.x, area.y, area.width, area.height);
  engine::Screen::SetSize(area.width, area.height);
  engine::Screen::SetOrigin(area.x, area.y);
  return open;
}

void WindowedRunner::Play(const std::function<bool()>& stop) {
  Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  while (!stop() && !engine_.QuitRequested()) {
    if (!PumpEvents()) break;
    Uint64 now = SDL_GetPerformanceCounter();
    // The step is the time between the starts of two frames, so it includes the previous swap and
    // delay.
    engine_.RunFrame(static_cast<double>(now - last) / frequency);
    last = now;
    window_->Swap();
    // Vsync paces the common case; this keeps a lower target (or a driver without vsync) in step.
    int fps = engine_.GetClock().targetFrameRate;
    if (fps > 0) {
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
      // Time already spent counts from the frame's start. At 60 fps with 5 ms spent, 11.7 ms
      // remain and the cast makes it an 11 ms delay; a remainder of 1 ms or less is not slept.
      double wait = 1.0 / fps - spent;
      if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
  }
  // Reached however the loop ends: stop(), a quit request or a closed window.
  RememberPlacement();
}

void WindowedRunner::RememberPlacement() const {
  if (dataDir_.empty()) return;
  const WindowPlacement placement{window_->Placement(), window_->Fullscreen()};
  if (std::string error = placement.Save(dataDir_); !error.empty())
    kLog.Warning("the window's placement is not kept: %s", error.c_str());
}

std::string WindowedRunner::TakePicture(const std::string& path, int64_t frames, int64_t everyFrames) {
  window_->SetVSync(false);
  auto* renderer = engine_.GetModule<engine::RenderModule>();
  const std::filesystem::path base(path);
  // Runs all frames but the last, which is handled below. With 10 frames and a picture every 3,
  // frames 3, 6 and 9 give -0001, -0002 and -0003, and frame 10 goes to `path`.
  for (int64_t i = 0; i + 1 < frames; ++i) {
    // Only the frames a picture is taken of are drawn.
    const bool numbered = everyFrames > 0 && (i + 1) % everyFrames == 0;
    renderer->SetDrawing(numbered);
    PumpEvents();
    engine_.RunFrame(kPictureFrameTime);
    if (!numbered) continue;
    char number[24];
    std::snprintf(number, sizeof number, "-%04lld", static_cast<long long>((i + 1) / everyFrames));
    std::filesystem::path picture = base;
    // For example, out/shot.png becomes out/shot-0001.png.
    picture.replace_filename(base.stem().string() + number + base.extension().string());
    if (std::string error = engine::SavePng(renderer->CaptureFrame(), picture.string()); !error.empty())
      return error;
    window_->Swap();
  }
  renderer->SetDrawing(true);
  PumpEvents();
  engine_.RunFrame(kPictureFrameTime);
  std::string error = engine::SavePng(renderer->CaptureFrame(), path);
  window_->Swap();
  return error;
}

}  // namespace app
