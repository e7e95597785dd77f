#pragma once

#include <SDL.h>
#include <epoxy/gl.h>

#include <string>

#include "engine/core/Color.h"
#include "engine/render/Image.h"

namespace testsupport {

// A hidden SDL window with a GL 3.3 core context on SDL's offscreen driver (EGL, software GL, no
// display needed), for drawing tests that read pixels back. One context serves the whole test run:
// software GL leaves driver memory behind when a context goes away, which the leak checker reports.
class OffscreenGl {
 public:
  static constexpr int kMaxWidth = 720, kMaxHeight = 1280;

  // The run's context, drawing into the lower-left width × height pixels.
  static OffscreenGl& Get(int width, int height) {
    static OffscreenGl gl(kMaxWidth, kMaxHeight);
    gl.width_ = width;
    gl.height_ = height;
    return gl;
  }

 private:
  OffscreenGl(int width, int height) : width_(width), height_(height) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = SDL_GetError();
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("ui test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) error_ = SDL_GetError();
  }

 public:
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  bool Ok() const { return context_ != nullptr; }
  const std::string& Error() const { return error_; }

  void Clear(engine::Color c) {
    glViewport(0, 0, width_, height_);
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // The framebuffer as an image, row 0 at the top.
  engine::Image Read() const {
    engine::Image image(width_, height_);
    std::vector<uint8_t> rows(static_cast<size_t>(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < height_; ++y)
      std::copy_n(&rows[static_cast<size_t>(height_ - 1 - y) * width_ * 4], width_ * 4,
                  &image.Pixels()[static_cast<size_t>(y) * width_ * 4]);
    return image;
  }

 private:
  int width_, height_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string error_;
};

}  // namespace testsupport
