#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"

namespace engine::ui {
class UiRenderer;
}

namespace app {

struct ServiceOptions {
  std::filesystem::path dataDir;
  bool windowed = false;
  bool mute = false;
};

// The engine's services for one run of the game: UI events and drawing, physics, audio, haptics,
// analytics and the app services. Declare it after the Engine so that it goes first, while the
// window's GL context still exists.
class EngineServices {
 public:
  EngineServices(engine::Engine& engine, const ServiceOptions& options);
  ~EngineServices();
  EngineServices(const EngineServices&) = delete;
  EngineServices& operator=(const EngineServices&) = delete;

  // The end of the quit step: whatever analytics are still buffered reach the disk.
  void Flush();

 private:
  engine::Engine& engine_;
  std::unique_ptr<engine::ui::UiRenderer> uiRenderer_;
};

}  // namespace app
