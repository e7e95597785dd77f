#pragma once

namespace engine {

// The size of the screen the game draws to, in pixels: the game's area of the window's drawable, or the
// fixed virtual size of a headless run.
class Screen {
 public:
  static int Width() { return width_; }
  static int Height() { return height_; }
  static void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  // Where that area starts in the drawable, in pixels from its bottom-left corner: a window of another
  // shape than the game's shows bars around it. Only the renderer needs this; positions the game sees
  // are relative to the area.
  static int OriginX() { return originX_; }
  static int OriginY() { return originY_; }
  static void SetOrigin(int x, int y) {
    originX_ = x;
    originY_ = y;
  }

 private:
  static inline int width_ = 720;
  static inline int height_ = 1280;
  static inline int originX_ = 0;
  static inline int originY_ = 0;
};

}  // namespace engine
