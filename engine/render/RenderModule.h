#pragma once

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

namespace engine {

class RenderSurface;
class Camera;
namespace gl {
class GpuCache;
class ShaderProgram;
}  // namespace gl

// Draws the frame with OpenGL at the end of every engine frame: for each camera in depth order its
// shadow map, sky, opaque meshes (instanced, one draw call per mesh and material), particles and
// see-through meshes, then the render layers drawn through that camera; after all cameras the overlay
// layers. Needs the surface's GL context, which it keeps alive as long as it lives.
class RenderModule : public EngineModule {
 public:
  struct FrameStats {
    int drawCalls = 0;
    int instances = 0;  // meshes drawn, each sub-mesh counted, shadow passes left out
    int particles = 0;
  };

  static constexpr int kMinShadowSize = 512;
  static constexpr int kMaxShadowSize = 2048;

  explicit RenderModule(std::shared_ptr<RenderSurface> surface);
  ~RenderModule() override;

  void EndFrame() override;
  // While off, frames run without drawing: nothing the renderer draws depends on earlier frames, so a
  // picture of frame N needs only frame N drawn.
  void SetDrawing(bool on) { drawing_ = on; }

  // The game's area of the last frame drawn, read back from the framebuffer (row 0 at the top). Call
  // before the swap.
  Image CaptureFrame() const;
  const FrameStats& LastFrameStats() const { return stats_; }
  // The shadow map's side for a view of this many pixels: a power of two near the view's longer side.
  static int ShadowMapSize(int viewWidth, int viewHeight);
  int ShadowMapSizeInUse() const { return shadowSize_; }

 private:
  // Paints what lies outside the game's area of the window (bars on a window of another shape) black.
  void ClearBars();
  void RenderCamera(const Camera& camera, int width, int height);
  void RenderShadowMap(const Camera& camera, const std::vector<size_t>& visible);
  void ResizeShadowMap(int size);
  void DrawSky(const Camera& camera);
  void DrawParticles(const Camera& camera);
  void SetSceneUniforms(gl::ShaderProgram& program, const Camera& camera);
  // Uploads the model matrices of `order`, in that order, as the instance stream of the next pass.
  void StreamInstances(const std::vector<size_t>& order);
  void BindInstances(size_t offsetMatrices);
  void DrawBatches(const std::vector<size_t>& order, gl::ShaderProgram& program, bool withMaterials);

  std::shared_ptr<RenderSurface> surface_;
  std::unique_ptr<gl::GpuCache> cache_;
  std::unique_ptr<gl::ShaderProgram> meshProgram_, depthProgram_, skyProgram_, particleProgram_;
  unsigned instanceBuffer_ = 0, particleBuffer_ = 0, quadBuffer_ = 0, particleVao_ = 0, emptyVao_ = 0;
  unsigned shadowFramebuffer_ = 0, shadowTexture_ = 0;
  int shadowSize_ = kMaxShadowSize;
  Mat4 lightViewProj_;
  float shadowTexel_ = 0;
  bool shadowsOn_ = false;
  DrawList list_;
  std::vector<float> instanceData_;
  FrameStats stats_;
  bool drawing_ = true;
};

}  // namespace engine
