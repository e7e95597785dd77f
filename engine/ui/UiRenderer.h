#pragma once

#include <memory>

#include "engine/render/RenderLayer.h"

namespace engine::ui {

class Canvas;

// Draws the canvases with OpenGL 3.3 core: rounded rectangles with borders, gradients and soft shadows,
// sprites, fill amounts, and text from a signed-distance glyph atlas with outlines, clipped by masks.
// As a render layer it draws camera canvases after their camera and the rest as overlays; the app
// registers it with the renderer (RegisterRenderLayer). GL objects are made at the first draw, with the
// context current; headless runs never draw.
class UiRenderer : public RenderLayer {
 public:
  UiRenderer();
  ~UiRenderer() override;
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  void AfterCamera(const Camera& camera, int framebufferWidth, int framebufferHeight) override;
  void Overlay(int framebufferWidth, int framebufferHeight) override;
  // Lays out and draws one canvas into the bound framebuffer.
  void DrawCanvas(Canvas& canvas, int framebufferWidth, int framebufferHeight);
  // Frees the GL objects; the context that made them must be current.
  void ReleaseGl();

 private:
  struct Gl;
  std::unique_ptr<Gl> gl_;
};

}  // namespace engine::ui
