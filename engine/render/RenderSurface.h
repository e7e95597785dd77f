#pragma once

namespace engine {

// What the renderer draws into: a drawable with an OpenGL context that is current on the drawing thread
// while the surface lives. The platform's window is one; the renderer sees no more of it than this.
class RenderSurface {
 public:
  virtual ~RenderSurface() = default;
  // The size in pixels (larger than the window's size on high-DPI screens).
  virtual void DrawableSize(int& width, int& height) const = 0;
};

}  // namespace engine
