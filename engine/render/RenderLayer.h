#pragma once

namespace engine {

class Camera;

// Code that draws with OpenGL into the frame on top of the 3D scene, such as UI canvases. The renderer
// calls every registered layer with the GL context current; headless runs never call them.
class RenderLayer {
 public:
  virtual ~RenderLayer() = default;
  // After `camera` drew its objects, with that camera's viewport bound (canvases drawn through a camera).
  virtual void AfterCamera(const Camera& camera, int framebufferWidth, int framebufferHeight) {
    (void)camera, (void)framebufferWidth, (void)framebufferHeight;
  }
  // Once per frame after every camera (screen-space overlay canvases).
  virtual void Overlay(int framebufferWidth, int framebufferHeight) {
    (void)framebufferWidth, (void)framebufferHeight;
  }
};

// Registration is kept by the renderer for the whole run; unregister before a layer dies.
void RegisterRenderLayer(RenderLayer* layer);
void UnregisterRenderLayer(RenderLayer* layer);

}  // namespace engine
