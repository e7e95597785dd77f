#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/SdlInputTranslator.h"
#include "engine/platform/Window.h"

namespace app {

// The windowed frame driver: a window, the renderer plugged into the engine, SDL input fed to the
// engine's input, and the frame loop paced to the game's target frame rate.
class WindowedRunner {
 public:
  // Opens the window and adds the renderer to `engine`. For play, a driver that shows nothing (SDL's
  // offscreen one) counts as no display unless SDL_VIDEODRIVER asks for it; for a picture any driver
  // will do. Null, with `error` saying why, when there is no window.
  static std::unique_ptr<WindowedRunner> Open(engine::Engine& engine, bool forPicture, std::string& error);

  // Runs real-time frames until `stop()` says so or the window is closed.
  void Play(const std::function<bool()>& stop);
  // Runs `frames` frames of 1/60 s as fast as possible and saves the last one as a PNG file. Returns an
  // error message, or "" on success.
  // Also saves a numbered picture beside `path` every `everyFrames` frames when that is above 0.
  std::string TakePicture(const std::string& path, int64_t frames, int64_t everyFrames = 0);

 private:
  WindowedRunner(engine::Engine& engine, std::shared_ptr<engine::Window> window, engine::Input& input);
  // Pumps the window's events into the input; false once the window was closed.
  bool PumpEvents();

  engine::Engine& engine_;
  std::shared_ptr<engine::Window> window_;
  engine::SdlInputTranslator translator_;
};

}  // namespace app
