/*
 * Draws a whole frame with OpenGL. EndFrame gathers the visible renderers' meshes and the active
 * systems' particles into list_, then runs RenderCamera for each camera: shadow map, background,
 * opaque meshes, particles, see-through meshes and finally the registered layers. Mesh passes work
 * on lists of indices into list_.meshes; StreamInstances uploads the matrices in that order and
 * DrawBatches must follow with the same list, since it finds matrices by position. GL state is
 * shared by all of it, so a pass sets what it needs. The context has to be current throughout.
 */
#include "engine/render/RenderModule.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderLayerRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSurface.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GpuCache.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/Shaders.h"

namespace engine {

namespace {

constexpr int kMatrixFloats = 16;
// Position and size, then colour: two vec4 attributes, in the order DrawParticles writes them.
constexpr int kParticleFloats = 8;
constexpr GLuint kInstanceLocation = 2;  // mat4 model: locations 2..5
constexpr int kShadowTextureUnit = 1;
// Casters up to this far behind the lit region towards the sun still throw shadows into it.
constexpr float kShadowCasterReach = 60;

Vec3 Rgb(Color c) {
  return {c.r, c.g, c.b};
}

// The six planes of a view-projection's clip volume, for skipping what cannot show.
class Frustum {
 public:
  explicit Frustum(const Mat4& m) {
    for (int i = 0; i < 3; ++i)
      for (float sign : {1.0f, -1.0f}) {
        // A point is inside when -w ≤ x ≤ w, likewise for y and z. Each inequality is a plane made
        // of the matrix's last row plus or minus row i.
        Vec4 p{m.At(3, 0) + sign * m.At(i, 0), m.At(3, 1) + sign * m.At(i, 1), m.At(3, 2) + sign * m.At(i, 2),
               m.At(3, 3) + sign * m.At(i, 3)};
        float length = p.Xyz().Magnitude();
        // Unit normals make the plane value a real distance that can be compared with a radius.
        planes_.push_back(length > 0 ? Vec4(p.x / length, p.y / length, p.z / length, p.w / length) : p);
      }
  }
  bool Touches(const DrawList::MeshDraw& d) const {
    Vec4 s = d.mesh->BoundingSphere();
    Vec3 centre = d.model.MultiplyPoint3x4(s.Xyz());
    // The longest axis scales the sphere: a model scaled (1, 3, 1) is tested with three times the
    // radius. The test can keep an object just outside a frustum corner, which costs a draw at
    // most.
    float scale = 0;
    for (int c = 0; c < 3; ++c)
      scale = std::max(scale, Vec3(d.model.At(0, c), d.model.At(1, c), d.model.At(2, c)).Magnitude());
    float radius = s.w * scale;
    for (const Vec4& p : planes_)
      if (Vec3::Dot(p.Xyz(), centre) + p.w < -radius) return false;
    return true;
  }

 private:
  std::vector<Vec4> planes_;
};

// Sets both outcomes of blend, since the last pass may have left either. Callers that blend choose
// the blend function themselves.
void SetPassState(bool blend, bool depthWrite) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
  // Faces are counter-clockwise seen from outside in our left-handed world, which is clockwise on screen.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  if (blend) {
    glEnable(GL_BLEND);
  } else {
    glDisable(GL_BLEND);
  }
}

}  // namespace

RenderModule::RenderModule(std::shared_ptr<RenderSurface> surface) : surface_(std::move(surface)) {
  cache_ = std::make_unique<gl::GpuCache>();
  meshProgram_ =
      std::make_unique<gl::ShaderProgram>("mesh", gl::shaders::kMeshVertex, gl::shaders::kMeshFragment);
  depthProgram_ =
      std::make_unique<gl::ShaderProgram>("depth", gl::shaders::kDepthVertex, gl::shaders::kDepthFragment);
  skyProgram_ =
      std::make_unique<gl::ShaderProgram>("sky", gl::shaders::kSkyVertex, gl::shaders::kSkyFragment);
  particleProgram_ = std::make_unique<gl::ShaderProgram>("particle", gl::shaders::kParticleVertex,
                                                         gl::shaders::kParticleFragment);

  glGenBuffers(1, &instanceBuffer_);
  glGenBuffers(1, &particleBuffer_);
  glGenBuffers(1, &quadBuffer_);
  // The sky draws without vertex data, yet a core profile still wants a vertex array bound.
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &particleVao_);
  const float corners[] = {-1, -1, -1, 1, 1, 1, -1, -1, 1, 1, 1, -1};  // clockwise on screen, like every face
  // The vertex array remembers which buffer each attribute reads, so DrawParticles need just
  // refill particleBuffer_ and bind the array.
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  for (GLuint i = 0; i < 2; ++i) {
    glEnableVertexAttribArray(1 + i);
    glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, kParticleFloats * sizeof(float),
                          reinterpret_cast<void*>(i * 4 * sizeof(float)));
    // Steps once per sprite, while the corner attribute steps per vertex.
    glVertexAttribDivisor(1 + i, 1);
  }

  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
               GL_FLOAT, nullptr);
  // Linear filtering of a comparison texture is the hardware's 2×2 percentage-closer filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling returns the result of comparing depths instead of the stored depth.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // There is no colour attachment, so colour drawing and reading are switched off for this
  // framebuffer.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
  if (!complete) throw std::runtime_error("the shadow map framebuffer is not supported by this GL driver");
}

RenderModule::~RenderModule() {
  glDeleteFramebuffers(1, &shadowFramebuffer_);
  glDeleteTextures(1, &shadowTexture_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteVertexArrays(1, &emptyVao_);
  GLuint buffers[] = {instanceBuffer_, particleBuffer_, quadBuffer_};
  glDeleteBuffers(3, buffers);
  // The programs and the cache free their GL objects before the surface (and its context) may go.
  meshProgram_.reset();
  depthProgram_.reset();
  skyProgram_.reset();
  particleProgram_.reset();
  cache_.reset();
}

void RenderModule::EndFrame() {
  if (!drawing_) return;
  stats_ = {};
  int width = Screen::Width(), height = Screen::Height();
  list_.Clear();
  for (Renderer* r : Renderer::Visible()) r->CollectDraws(list_);
  for (ParticleSystem* p : ParticleSystem::Active()) p->CollectDraws(list_);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ClearBars();
  glViewport(Screen::OriginX(), Screen::OriginY(), width, height);
  glDisable(GL_SCISSOR_TEST);
  std::vector<Camera*> cameras = Camera::AllCameras();
  if (cameras.empty()) {
    // Nothing to look through: show the horizon rather than whatever the last frame left.
    Color c = RenderSettings::Current().skyHorizon;
    // glClear ignores the viewport; the scissor is what confines it to the picture.
    glScissor(Screen::OriginX(), Screen::OriginY(), width, height);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }
  for (Camera* camera : cameras) RenderCamera(*camera, width, height);

  // Layers called by the cameras may have changed these, so the overlay gets them anew.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(Screen::OriginX(), Screen::OriginY(), width, height);
  glDisable(GL_SCISSOR_TEST);
  for (RenderLayer* layer : RegisteredRenderLayers()) layer->Overlay(width, height);
  glBindVertexArray(0);
  cache_->EndFrame();
}

void RenderModule::ClearBars() {
  int drawableWidth, drawableHeight;
  surface_->DrawableSize(drawableWidth, drawableHeight);
  // Nothing to clear when the picture fills the window. A picture 800 wide at x = 100 in a window
  // 1000 wide leaves 100 black pixels on either side.
  if (Screen::OriginX() == 0 && Screen::OriginY() == 0 && Screen::Width() >= drawableWidth &&
      Screen::Height() >= drawableHeight)
    return;
  glViewport(0, 0, drawableWidth, drawableHeight);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

void RenderModule::RenderCamera(const Camera& camera, int width, int height) {
  // Filtered by layer alone: an object outside the view can still cast a shadow into it, so the
  // view's frustum is applied later.
  std::vector<size_t> visible;
  for (size_t i = 0; i < list_.meshes.size(); ++i)
    if (camera.SeesLayer(list_.meshes[i].layer)) visible.push_back(i);

  Light* sun = Light::Sun();
  shadowsOn_ = sun && sun->Shadows() && sun->ShadowStrength() > 0;
  // Runs before the camera's viewport is set up, as it binds another framebuffer and changes
  // viewport and scissor.
  if (shadowsOn_) RenderShadowMap(camera, visible);

  Camera::PixelRect r = camera.GetPixelRect();
  GLint x = static_cast<GLint>(std::lround(r.x)) + Screen::OriginX(),
        y = static_cast<GLint>(std::lround(r.y)) + Screen::OriginY();
  GLsizei w = static_cast<GLsizei>(std::lround(r.width)), h = static_cast<GLsizei>(std::lround(r.height));
  // An empty rectangle also skips the layers' AfterCamera call.
  if (w <= 0 || h <= 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  // A depth clear obeys the depth mask, which must therefore be on.
  glDepthMask(GL_TRUE);
  switch (camera.ClearMode()) {
    case Camera::Clear::Sky:
      // Colour is left to DrawSky, so depth alone is cleared here.
      glClear(GL_DEPTH_BUFFER_BIT);
      DrawSky(camera);
      break;
    case Camera::Clear::SolidColor: {
      Color c = camera.BackgroundColor();
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case Camera::Clear::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::Clear::Nothing:
      break;
  }

  std::vector<size_t> opaque, transparent;
  Frustum view(camera.ProjectionMatrix() * camera.ViewMatrix());
  for (size_t i : visible)
    if (view.Touches(list_.meshes[i]))
      (list_.meshes[i].material->Transparent() ? transparent : opaque).push_back(i);
  // Sorting by this key puts equal draws side by side, where DrawBatches joins them: fifty boxes
  // sharing mesh and material become one call.
  auto key = [&](size_t i) {
    const auto& d = list_.meshes[i];
    return std::tuple(d.mesh->Id(), d.subMesh, d.material);
  };
  std::sort(opaque.begin(), opaque.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
  SetPassState(false, true);
  meshProgram_->Use();
  SetSceneUniforms(*meshProgram_, camera);
  StreamInstances(opaque);
  DrawBatches(opaque, *meshProgram_, true);

  // After the opaque meshes, whose depth hides the particles behind them.
  DrawParticles(camera);

  // See-through surfaces last, farthest first, without hiding what lies behind them.
  Vec3 eye = camera.GetTransform().Position();
  auto distance = [&](size_t i) {
    const Mat4& m = list_.meshes[i].model;
    // Elements 12 to 14 hold the translation. Squared distance orders the same and saves the root.
    return (Vec3(m.m[12], m.m[13], m.m[14]) - eye).SqrMagnitude();
  };
  // Stable, so equally distant objects keep their list order and don't swap over each other.
  std::stable_sort(transparent.begin(), transparent.end(),
                   [&](size_t a, size_t b) { return distance(a) > distance(b); });
  SetPassState(true, false);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // DrawParticles switched programs. Uniforms stay with their program, so the scene values set for
  // the opaque pass still hold.
  meshProgram_->Use();
  StreamInstances(transparent);
  DrawBatches(transparent, *meshProgram_, true);

  // Layers start from the opaque state with depth writes on.
  SetPassState(false, true);
  glBindVertexArray(0);
  for (RenderLayer* layer : RegisteredRenderLayers()) layer->AfterCamera(camera, width, height);
  glDisable(GL_SCISSOR_TEST);
}

int RenderModule::ShadowMapSize(int viewWidth, int viewHeight) {
  // About one texel per view pixel across the shadowed region: a portrait phone view gets 1024².
  const int longest = std::max(viewWidth, viewHeight);
  // Within the limits, a longest side of 1500 turns 512 into 1024 and stops there, since 2048
  // would exceed it.
  int size = kMinShadowSize;
  while (size < kMaxShadowSize && size * 2 <= longest) size *= 2;
  return size;
}

void RenderModule::ResizeShadowMap(int size) {
  if (size == shadowSize_) return;
  shadowSize_ = size;
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  // The same texture name gets new storage, so the framebuffer attachment stays. The old contents
  // are gone, and RenderShadowMap clears the map before drawing.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
               GL_FLOAT, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void RenderModule::RenderShadowMap(const Camera& camera, const std::vector<size_t>& visible) {
  const RenderSettings& settings = RenderSettings::Current();
  const Camera::PixelRect pixels = camera.GetPixelRect();
  ResizeShadowMap(ShadowMapSize(static_cast<int>(pixels.width), static_cast<int>(pixels.height)));
  Vec3 dir = Light::Sun()->Direction().Normalized();
  // A sphere around the part of the view that gets shadows keeps the map's size steady as the camera turns.
  float reach = std::min(settings.shadowDistance, camera.FarClip());
  Vec3 corners[8];
  int n = 0;
  for (float d : {camera.NearClip(), reach})
    for (float u : {0.0f, 1.0f})
      for (float v : {0.0f, 1.0f}) corners[n++] = camera.ViewportToWorldPoint({u, v, d});
  Vec3 centre;
  for (Vec3 c : corners) centre += c / 8.0f;
  float radius = 0;
  for (Vec3 c : corners) radius = std::max(radius, Vec3::Distance(c, centre));
  // Whole units absorb small rounding differences, which would otherwise change the texel size
  // between frames.
  radius = std::ceil(radius);
  // Up is nearly parallel to a steep sun and would leave the rotation ill-defined, so Forward
  // steps in.
  Quat rot = Quat::LookRotation(dir, std::abs(dir.y) > 0.99f ? Vec3::Forward() : Vec3::Up());
  // Moving the map in whole texels keeps shadow edges from crawling when the camera moves.
  float texel = 2 * radius / static_cast<float>(shadowSize_);
  Vec3 local = rot.Inverse() * centre;
  // Snaps in the light's own axes, across the map; depth needs no snapping. With texel 0.5, 1.3
  // becomes 1.0.
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;
  centre = rot * local;
  Mat4 view = Mat4::TRS(centre, rot, Vec3::One()).Inverse();
  // The range reaches further back towards the sun: radius 42 covers -102 to 42 along the light.
  Mat4 proj = Mat4::Orthographic(-radius, radius, -radius, radius, -radius - kShadowCasterReach, radius);
  lightViewProj_ = proj * view;
  shadowTexel_ = texel;

  std::vector<size_t> casters;
  Frustum lit(lightViewProj_);
  for (size_t i : visible) {
    const auto& d = list_.meshes[i];
    if (d.castShadows && !d.material->Transparent() && lit.Touches(d)) casters.push_back(i);
  }
  // Material is left out because the depth pass ignores it, so differently painted copies share a
  // call.
  std::sort(casters.begin(), casters.end(), [&](size_t a, size_t b) {
    const auto& x = list_.meshes[a];
    const auto& y = list_.meshes[b];
    return std::pair(x.mesh->Id(), x.subMesh) < std::pair(y.mesh->Id(), y.subMesh);
  });

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDisable(GL_SCISSOR_TEST);
  // Turns depth writes on, which the clear below needs.
  SetPassState(false, true);
  // Both sides cast: thin and open shapes (planes, ropes) shadow from either side.
  glDisable(GL_CULL_FACE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the light, so lit surfaces don't shadow themselves.
  // It is switched off afterwards, or the camera's passes would be shifted too.
  glPolygonOffset(1.5f, 3.0f);
  depthProgram_->Use();
  depthProgram_->Set("uViewProj", lightViewProj_);
  StreamInstances(casters);
  DrawBatches(casters, *depthProgram_, false);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderModule::DrawSky(const Camera& camera) {
  const RenderSettings& s = RenderSettings::Current();
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  skyProgram_->Use();
  skyProgram_->Set("uInverseViewProj", (camera.ProjectionMatrix() * camera.ViewMatrix()).Inverse());
  skyProgram_->Set("uCameraPosition", camera.GetTransform().Position());
  skyProgram_->Set("uTop", Rgb(s.skyTop));
  skyProgram_->Set("uHorizon", Rgb(s.skyHorizon));
  skyProgram_->Set("uBottom", Rgb(s.skyBottom));
  glBindVertexArray(emptyVao_);
  // Three vertices without attributes: the vertex shader has just the vertex number to place them
  // by.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

void RenderModule::SetSceneUniforms(gl::ShaderProgram& p, const Camera& camera) {
  const RenderSettings& s = RenderSettings::Current();
  p.Set("uViewProj", camera.ProjectionMatrix() * camera.ViewMatrix());
  p.Set("uCameraPosition", camera.GetTransform().Position());
  Light* sun = Light::Sun();
  p.Set("uLightDirection", sun ? sun->Direction().Normalized() : Vec3::Down());
  // Without a sun the light colour is zero, so the direction chosen above adds nothing.
  p.Set("uLightColor", sun ? Rgb(sun->GetColor()) * sun->Intensity() : Vec3::Zero());
  p.Set("uAmbientSky", Rgb(s.ambientSky) * s.ambientIntensity);
  p.Set("uAmbientGround", Rgb(s.ambientGround) * s.ambientIntensity);
  p.Set("uShadows", shadowsOn_ ? 1 : 0);
  p.Set("uShadowMap", kShadowTextureUnit);
  p.Set("uLightViewProj", lightViewProj_);
  p.Set("uShadowStrength", sun ? sun->ShadowStrength() : 0.0f);
  p.Set("uShadowTexel", shadowTexel_);
  p.Set("uFog", s.fog ? 1 : 0);
  p.Set("uFogColor", Rgb(s.fogColor));
  p.Set("uFogRange", Vec2(s.fogStart, s.fogEnd));
  p.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  // Back to unit 0, because DrawBatches binds material textures to whichever unit is active.
  glActiveTexture(GL_TEXTURE0);
}

void RenderModule::StreamInstances(const std::vector<size_t>& order) {
  // Matrix i in the buffer belongs to order[i].
  instanceData_.resize(order.size() * kMatrixFloats);
  for (size_t i = 0; i < order.size(); ++i)
    std::copy_n(list_.meshes[order[i]].model.m, kMatrixFloats, &instanceData_[i * kMatrixFloats]);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // A fresh store each pass, so the driver never waits for draws still reading the previous one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
               instanceData_.empty() ? nullptr : instanceData_.data(), GL_STREAM_DRAW);
}

// Points the four matrix columns of the bound mesh's vertex array at a batch's first matrix. A
// plain instanced draw starts at instance 0, so the offset goes into the pointers: batch start 10
// gives 10 × 64 = 640 bytes, with columns 16 apart. The vertex array must be bound first.
void RenderModule::BindInstances(size_t offsetMatrices) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(kInstanceLocation + c);
    glVertexAttribPointer(kInstanceLocation + c, 4, GL_FLOAT, GL_FALSE, kMatrixFloats * sizeof(float),
                          reinterpret_cast<void*>((offsetMatrices * kMatrixFloats + c * 4) * sizeof(float)));
    glVertexAttribDivisor(kInstanceLocation + c, 1);
  }
}

void RenderModule::DrawBatches(const std::vector<size_t>& order, gl::ShaderProgram& program,
                               bool withMaterials) {
  for (size_t i = 0; i < order.size();) {
    const DrawList::MeshDraw& first = list_.meshes[order[i]];
    // Extends the run while mesh, sub-mesh and, if used, material match; A A B becomes a draw of
    // two and a draw of one. Equal draws that are not neighbours stay apart, which keeps the
    // see-through order.
    size_t j = i + 1;
    while (j < order.size()) {
      const DrawList::MeshDraw& d = list_.meshes[order[j]];
      if (d.mesh != first.mesh || d.subMesh != first.subMesh ||
          (withMaterials && d.material != first.material))
        break;
      ++j;
    }
    const Mesh::SubMesh& sub = first.mesh->subMeshes[first.subMesh];
    if (sub.indexCount > 0) {
      glBindVertexArray(cache_->Get(*first.mesh).vao);
      BindInstances(i);
      if (withMaterials) {
        const Material& m = *first.material;
        program.Set("uColor", m.GetColor());
        const auto& texture = m.MainTexture();
        program.Set("uHasTexture", texture && !texture->Empty() ? 1 : 0);
        if (texture && !texture->Empty()) glBindTexture(GL_TEXTURE_2D, cache_->Get(texture));
        Vec2 scale = m.MainTextureScale(), offset = m.MainTextureOffset();
        program.Set("uTextureTransform", Vec4(scale.x, scale.y, offset.x, offset.y));
        // Counted in material passes, so shadow draws add to drawCalls but not to instances.
        stats_.instances += static_cast<int>(j - i);
      }
      // The index offset is in bytes: firstIndex 36 gives 144.
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(sub.firstIndex * sizeof(uint32_t)),
                              static_cast<GLsizei>(j - i));
      ++stats_.drawCalls;
    }
    i = j;
  }
}

void RenderModule::DrawParticles(const Camera& camera) {
  const RenderSettings& s = RenderSettings::Current();
  SetPassState(true, false);
  glDisable(GL_CULL_FACE);
  // The source is added in full and its alpha decides how much background remains: alpha 0 adds
  // light, alpha 1 covers.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  particleProgram_->Use();
  particleProgram_->Set("uView", camera.ViewMatrix());
  particleProgram_->Set("uProjection", camera.ProjectionMatrix());
  particleProgram_->Set("uFog", s.fog ? 1 : 0);
  particleProgram_->Set("uFogColor", Rgb(s.fogColor));
  particleProgram_->Set("uFogRange", Vec2(s.fogStart, s.fogEnd));
  glBindVertexArray(particleVao_);
  std::vector<float> data;
  for (const DrawList::ParticleBatch& batch : list_.particles) {
    if (!camera.SeesLayer(batch.layer) || batch.particles.empty()) continue;
    data.clear();
    for (const DrawList::Particle& p : batch.particles)
      data.insert(data.end(), {p.position.x, p.position.y, p.position.z, p.size, p.color.r, p.color.g,
                               p.color.b, p.color.a});
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    // New storage for a batch leaves earlier draws their data, and the vertex array still refers
    // to the same buffer name.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STREAM_DRAW);
    particleProgram_->Set("uAdditive", batch.additive ? 1 : 0);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(batch.particles.size()));
    ++stats_.drawCalls;
    stats_.particles += static_cast<int>(batch.particles.size());
  }
}

Image RenderModule::CaptureFrame() const {
  int w = Screen::Width(), h = Screen::Height();
  Image image(w, h);
  std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Reads the back buffer, so it must run before the buffers are swapped, after which its contents
  // are undefined.
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(Screen::OriginX(), Screen::OriginY(), w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  auto& out = image.Pixels();
  // OpenGL hands over the bottom row first: with h = 3, output row 0 comes from row 2.
  for (int y = 0; y < h; ++y)
    std::copy_n(&rows[static_cast<size_t>(h - 1 - y) * w * 4], static_cast<size_t>(w) * 4,
                &out[static_cast<size_t>(y) * w * 4]);
  // The window's alpha channel means nothing; a picture file should be opaque.
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return image;
}

}  // namespace engine
