#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/SdlInputTranslator.h"
#include "engine/platform/Window.h"

namespace app {

// The windowed frame driver: a window, the renderer plugged into the engine, SDL input fed to the
// engine's input, and the frame loop paced to the game's target frame rate. The game keeps its 9:16
// shape in a window of any size, with bars around it; F11 toggles fullscreen.
class WindowedRunner {
 public:
  // Opens the window and adds the renderer to `engine`. For play, the window opens where the last run in
  // `dataDir` left it, else as large as fits the display, and a driver that shows nothing (SDL's
  // offscreen one) counts as no display unless SDL_VIDEODRIVER asks for it; for a picture any driver
  // will do and the window has the game's fixed 720×1280 size. Null, with `error` saying why, when there
  // is no window.
  static std::unique_ptr<WindowedRunner> Open(engine::Engine& engine, bool forPicture,
                                              const std::filesystem::path& dataDir, std::string& error);

  // Runs real-time frames until `stop()` says so or the window is closed, then stores the window's
  // placement in the data directory.
  void Play(const std::function<bool()>& stop);
  // Runs `frames` frames of 1/60 s as fast as possible, drawing only the last, and saves it as a PNG
  // file; when `everyFrames` is above 0 it also draws and saves a numbered picture beside `path` every
  // `everyFrames` frames. Returns an error message, or "" on success.
  std::string TakePicture(const std::string& path, int64_t frames, int64_t everyFrames = 0);

 private:
  WindowedRunner(engine::Engine& engine, std::shared_ptr<engine::Window> window, engine::Input& input);
  // Pumps the window's events into the input; false once the window was closed.
  bool PumpEvents();
  void RememberPlacement() const;

  engine::Engine& engine_;
  std::filesystem::path dataDir_;  // empty: the placement is not remembered
  std::shared_ptr<engine::Window> window_;
  engine::SdlInputTranslator translator_;
};

}  // namespace app
