#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/WindowLayout.h"
#include "engine/render/RenderSurface.h"

namespace engine {

struct WindowSettings {
  std::string title = "Knotshot";
  int width = 720;  // in SDL's window coordinates; the drawable may be larger on high-DPI screens
  int height = 1280;
  // Instead of width × height: the largest window of the game's shape that fits the display's usable
  // area, centred, or `remembered` when that still lies within a display's usable area.
  bool fitDisplay = false;
  std::optional<IntRect> remembered = std::nullopt;
  bool fullscreen = false;
  bool vsync = true;
  // 0 for none; dropped when the driver cannot provide it, and on a software GL renderer (llvmpipe and
  // the like), where it costs about a third of every frame, unless `msaaOnSoftwareGl` says otherwise.
  // The environment variable KNOTSHOT_MSAA (a sample count, 0 for none) overrides both.
  int msaaSamples = 4;
  bool msaaOnSoftwareGl = false;
};

// The SDL window with its OpenGL 3.3 core context, current on the calling thread while the window lives.
class Window : public RenderSurface {
 public:
  // Opens a window; null, with `error` saying why, when no video driver can give one.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The SDL video driver in use ("x11", "wayland", "offscreen", ...).
  std::string VideoDriver() const;
  // The GL renderer's name, and whether it rasterizes on the CPU.
  std::string Renderer() const;
  bool SoftwareRenderer() const;
  // The samples per pixel of the window's framebuffer (0 without multisampling).
  int Samples() const;
  void WindowSize(int& width, int& height) const;
  void DrawableSize(int& width, int& height) const override;
  // The window's position and size when it is not fullscreen (also while it is), in window coordinates.
  IntRect Placement() const;
  bool Fullscreen() const;
  // Between a window and the whole screen (the desktop's resolution, without a mode change).
  void ToggleFullscreen();
  void SetVSync(bool on);
  void Swap();
  // Hands every pending event to `handler`; false once the user asked to close the window.
  bool PollEvents(const std::function<void(const SDL_Event&)>& handler);
  SDL_Window* Native() const { return window_; }

 private:
  Window(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}

  SDL_Window* window_;
  SDL_GLContext context_;
  IntRect windowed_;  // the placement before going fullscreen
};

}  // namespace engine
