#pragma once

namespace engine {

// The size of the screen the game draws to, in pixels: the window's drawable size, or the fixed
// virtual size of a headless run.
class Screen {
 public:
  static int Width() { return width_; }
  static int Height() { return height_; }
  static void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  static inline int width_ = 720;
  static inline int height_ = 1280;
};

}  // namespace engine
