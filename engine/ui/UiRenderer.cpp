/*
 * Draws canvases through one shader program and one vertex buffer. For each canvas DrawCanvas
 * updates the layout, gathers the draw commands with their clips, saves the GL state, issues one
 * draw call per command and puts the state back. Image textures and font atlases are uploaded when
 * a command first needs them and cached by address in Gl, which is built on the first draw. GL
 * calls here, including the release, need the context that made the objects to be current.
 */
#include "engine/ui/UiRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"

namespace engine::ui {

namespace {

// Positions arrive in screen pixels with y upwards and are mapped to -1..1, so x 400 on a screen
// 800 wide becomes 0. The local position goes through unchanged, because the fragment shader
// measures shape distances in the rect's own space.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vLocal = aLocal;
  vUv = aUv;
  vColor = vec4(aColor.rgb * aColor.a, aColor.a);
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Colours are premultiplied throughout; textures are uploaded premultiplied.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
uniform int uMode;          // 0 shape, 1 text
uniform sampler2D uTex;
uniform bool uUseTex;
uniform vec2 uCenter;
uniform vec2 uHalf;
uniform float uRadius;
uniform float uBlur;
uniform vec4 uOutlineColor;
uniform float uOutlineWidth;
uniform int uFill;          // 0 none, 1 horizontal, 2 vertical, 3 radial
uniform float uFillAmount;
uniform float uSdfStep;
out vec4 fragColor;

float RoundBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
  vec4 outline = vec4(uOutlineColor.rgb * uOutlineColor.a, uOutlineColor.a);
  if (uMode == 1) {
    float d = (texture(uTex, vUv).r * 255.0 - 128.0) / uSdfStep;
    float w = max(fwidth(d), 1e-4);
    float fill = clamp(d / w + 0.5, 0.0, 1.0);
    float ring = uOutlineWidth > 0.0 ? clamp((d + uOutlineWidth) / w + 0.5, 0.0, 1.0) : 0.0;
    vec4 f = vColor * fill;
    fragColor = f + outline * ring * (1.0 - f.a);
    return;
  }
  vec2 p = vLocal - uCenter;
  float d = RoundBox(p, uHalf, uRadius);
  float aa = max(fwidth(d), 1e-4);
  float coverage = uBlur > 0.0 ? 1.0 - smoothstep(-uBlur, uBlur, d) : clamp(0.5 - d / aa, 0.0, 1.0);
  vec4 color = vColor;
  if (uUseTex) color *= texture(uTex, vUv);
  if (uOutlineWidth > 0.0) color = mix(outline, color, clamp(0.5 - (d + uOutlineWidth) / aa, 0.0, 1.0));
  if (uFill == 1 || uFill == 2) {
    float t = uFill == 1 ? (p.x + uHalf.x) / (2.0 * uHalf.x) : (p.y + uHalf.y) / (2.0 * uHalf.y);
    float tw = max(fwidth(t), 1e-5);
    coverage *= clamp((uFillAmount - t) / tw + 0.5, 0.0, 1.0);
  } else if (uFill == 3) {
    float t = fract(atan(p.x, p.y) / 6.2831853 + 1.0);
    coverage *= t <= uFillAmount ? 1.0 : 0.0;
  }
  fragColor = color * coverage;
}
)";

// Position, local position, uv and colour, in the order the attribute offsets in Gl's constructor
// expect; a change here must be made there and in the vertex shader too.
struct Vertex {
  float x, y, lx, ly, u, v, r, g, b, a;
};

}  // namespace

// Owns the GL objects, but has no destructor that deletes the textures and buffers: Release must
// run first, while the context is current.
struct UiRenderer::Gl {
  std::unique_ptr<gl::ShaderProgram> shader;
  GLuint program = 0, vao = 0, vbo = 0;
  GLint uScreen, uMode, uTex, uUseTex, uCenter, uHalf, uRadius, uBlur, uOutlineColor, uOutlineWidth, uFill,
      uFillAmount, uSdfStep;
  // The weak pointer keeps no image alive. It tells when the image has died, and whether a new
  // image has taken the same address.
  struct Texture {
    GLuint id = 0;
    std::weak_ptr<const engine::Image> owner;
  };
  std::unordered_map<const engine::Image*, Texture> textures;
  // The version is the font's atlas version at the last upload; a different one means the texture
  // is stale.
  struct Atlas {
    GLuint id = 0;
    uint64_t version = 0;
  };
  std::unordered_map<const Font*, Atlas> atlases;
  std::vector<Vertex> vertices;
  // Set by DrawCanvas before its commands are drawn. The toFb factors turn screen pixels into
  // framebuffer pixels for the scissor: a framebuffer 1920 wide for a screen 960 wide gives 2.
  float screenW = 1, screenH = 1, toFbX = 1, toFbY = 1;
  int fbW = 1, fbH = 1;

  Gl() {
    shader = std::make_unique<gl::ShaderProgram>("ui", kVertexShader, kFragmentShader);
    program = shader->Id();
    auto loc = [&](const char* name) { return glGetUniformLocation(program, name); };
    uScreen = loc("uScreen"), uMode = loc("uMode"), uTex = loc("uTex"), uUseTex = loc("uUseTex");
    uCenter = loc("uCenter"), uHalf = loc("uHalf"), uRadius = loc("uRadius"), uBlur = loc("uBlur");
    uOutlineColor = loc("uOutlineColor"), uOutlineWidth = loc("uOutlineWidth"), uFill = loc("uFill");
    uFillAmount = loc("uFillAmount"), uSdfStep = loc("uSdfStep");
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Counted in floats, not bytes. The attribute pointers remember the buffer bound at this
    // moment, so the vertex buffer has to be bound before the loop.
    const size_t offsets[4] = {0, 2, 4, 6};
    const int sizes[4] = {2, 2, 2, 4};
    for (int i = 0; i < 4; ++i) {
      glEnableVertexAttribArray(i);
      glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<const void*>(offsets[i] * sizeof(float)));
    }
    glBindVertexArray(0);
  }

  void Release() {
    for (auto& [image, t] : textures) glDeleteTextures(1, &t.id);
    for (auto& [font, a] : atlases) glDeleteTextures(1, &a.id);
    textures.clear();
    atlases.clear();
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    shader.reset();
  }

  // An address match alone is not enough, since a freed image's address can be reused; the owner
  // must also be the same live image. Otherwise the old texture is deleted and a new one made.
  GLuint TextureFor(const std::shared_ptr<const engine::Image>& image) {
    auto it = textures.find(image.get());
    if (it != textures.end() && it->second.owner.lock() == image) return it->second.id;
    if (it != textures.end()) glDeleteTextures(1, &it->second.id);
    std::vector<uint8_t> premultiplied = image->Pixels();
    // Adding 127 rounds to the nearest value: 200 at alpha 128 becomes 100. It happens before the
    // mipmaps are made, so that the colour of transparent texels does not bleed into the smaller
    // levels.
    for (size_t i = 0; i < premultiplied.size(); i += 4)
      for (int c = 0; c < 3; ++c)
        premultiplied[i + c] =
            static_cast<uint8_t>((premultiplied[i + c] * premultiplied[i + 3] + 127) / 255);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->Width(), image->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 premultiplied.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textures[image.get()] = {id, image};
    return id;
  }

  // Keeps one texture per font and uploads the whole atlas again when its version changes. Entries
  // stay until Release, as DropDeadTextures looks only at images.
  GLuint AtlasFor(const Font& font) {
    Atlas& atlas = atlases[&font];
    if (atlas.id && atlas.version == font.AtlasVersion()) return atlas.id;
    if (!atlas.id) glGenTextures(1, &atlas.id);
    glBindTexture(GL_TEXTURE_2D, atlas.id);
    // The atlas has one byte per pixel and its rows are packed without padding, while GL by
    // default expects rows aligned to four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.AtlasPixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlas.version = font.AtlasVersion();
    return atlas.id;
  }

  void DropDeadTextures() {
    std::erase_if(textures, [](auto& entry) {
      if (!entry.second.owner.expired()) return false;
      glDeleteTextures(1, &entry.second.id);
      return true;
    });
  }

  // A quad of the rect (local space), widened by `margin` for soft edges, uv spread over the rect.
  void PushQuad(const DrawCommand& cmd, const Rect& r, Rect uv, float margin, Color top, Color bottom) {
    // Only the geometry grows. Uv and colour are still measured against the original rect, so a
    // margin does not shrink the picture.
    Rect q{r.x - margin, r.y - margin, r.width + 2 * margin, r.height + 2 * margin};
    auto vertex = [&](float lx, float ly) {
      // An empty rect would divide by zero, so its fractions are 0. The colour fraction is clamped
      // below to keep the margin's corners at the gradient's end colours.
      float tx = r.width > 0 ? (lx - r.x) / r.width : 0, ty = r.height > 0 ? (ly - r.y) / r.height : 0;
      Vec2 s = cmd.toScreen.Apply({lx, ly});
      Color c = Color::LerpUnclamped(bottom, top, std::clamp(ty, 0.0f, 1.0f));
      // Image rows run downwards, so v grows towards the rect's bottom.
      vertices.push_back(
          {s.x, s.y, lx, ly, uv.x + tx * uv.width, uv.y + (1 - ty) * uv.height, c.r, c.g, c.b, c.a});
    };
    vertex(q.x, q.y);
    vertex(q.XMax(), q.y);
    vertex(q.XMax(), q.YMax());
    vertex(q.x, q.y);
    vertex(q.XMax(), q.YMax());
    vertex(q.x, q.YMax());
  }

  // Sets every uniform its mode reads, because values left by the previous command stay in the
  // program. DrawCanvas must already have bound the program, vertex array and buffer.
  void Draw(const DrawCommand& cmd) {
    vertices.clear();
    if (cmd.clip) {
      glEnable(GL_SCISSOR_TEST);
      // Scissor boxes are in window pixels, hence the scale and the screen's origin. At scale 1.5
      // a clip from x 11 with width 21 starts at 16 and is 32 wide, before the origin is added.
      glScissor(static_cast<GLint>(std::floor(cmd.clip->x * toFbX)) + Screen::OriginX(),
                static_cast<GLint>(std::floor(cmd.clip->y * toFbY)) + Screen::OriginY(),
                static_cast<GLsizei>(std::ceil(cmd.clip->width * toFbX)),
                static_cast<GLsizei>(std::ceil(cmd.clip->height * toFbY)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    Color outline = cmd.outlineColor;
    glUniform4f(uOutlineColor, outline.r, outline.g, outline.b, outline.a);
    glUniform1f(uOutlineWidth, cmd.outlineWidth);
    if (cmd.kind == DrawCommand::Kind::Text) {
      // In text mode an atlas byte of 128 marks the glyph's edge and higher values lie inside. The
      // outline grows outwards: with width 2, a point 1 outside the edge gets the full outline
      // colour when a pixel spans 1 unit.
      glUniform1i(uMode, 1);
      glUniform1f(uSdfStep, Font::kDistanceStep);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, AtlasFor(*cmd.font));
      const float atlas = static_cast<float>(Font::kAtlasSize);
      for (const GlyphQuad& g : cmd.glyphs)
        PushQuad(cmd, g.local,
                 {g.atlas.x / atlas, g.atlas.y / atlas, g.atlas.width / atlas, g.atlas.height / atlas}, 0,
                 cmd.color, cmd.colorBottom);
    } else {
      glUniform1i(uMode, 0);
      glUniform1i(uUseTex, cmd.sprite ? 1 : 0);
      if (cmd.sprite) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(cmd.sprite->GetImage()));
      }
      // The shader turns these into a distance that is negative inside the shape and 0 on its
      // edge. A border lies inwards from that edge, unlike a text outline. For half size 50 by 20
      // and radius 10, the point 50 right of the centre gives exactly 0.
      Vec2 center = cmd.rect.Center();
      glUniform2f(uCenter, center.x, center.y);
      glUniform2f(uHalf, cmd.rect.width * 0.5f, cmd.rect.height * 0.5f);
      glUniform1f(uRadius, cmd.cornerRadius);
      glUniform1f(uBlur, cmd.blur);
      // The enum's values must match the shader's numbers. A radial fill starts at the top and
      // runs clockwise, so an amount of 0.25 shows the upper right quarter.
      glUniform1i(uFill, static_cast<int>(cmd.fill));
      glUniform1f(uFillAmount, cmd.fillAmount);
      Rect uv = cmd.sprite ? cmd.sprite->Uv() : Rect{0, 0, 1, 1};
      // Room for the soft edge of a shadow, and a little for anti-aliasing.
      float margin = cmd.blur + 2 / std::max(cmd.toScreen.ScaleY(), 1e-3f);
      // The fixed part of the margin is two screen pixels in local units, so 1 unit at scale 2;
      // the lower bound on the scale avoids a division by zero.
      PushQuad(cmd, cmd.rect, uv, margin, cmd.color, cmd.colorBottom);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  }
};

UiRenderer::UiRenderer() = default;

// Without a current context no GL call can be made, so the explicit release is skipped then.
UiRenderer::~UiRenderer() {
  if (gl_ && SDL_GL_GetCurrentContext()) gl_->Release();
}

void UiRenderer::ReleaseGl() {
  if (gl_) gl_->Release();
  gl_.reset();
}

void UiRenderer::AfterCamera(const Camera& camera, int framebufferWidth, int framebufferHeight) {
  for (Canvas* canvas : Canvas::ActiveCanvases())
    if (canvas->DrawsAfter(camera)) DrawCanvas(*canvas, framebufferWidth, framebufferHeight);
}

void UiRenderer::Overlay(int framebufferWidth, int framebufferHeight) {
  // DrawCanvas does not set the viewport, so it is set here for the overlays; AfterCamera draws
  // with the one already in place.
  glViewport(Screen::OriginX(), Screen::OriginY(), framebufferWidth, framebufferHeight);
  for (Canvas* canvas : Canvas::ActiveCanvases())
    if (canvas->EffectiveMode() == RenderMode::ScreenSpaceOverlay)
      DrawCanvas(*canvas, framebufferWidth, framebufferHeight);
}

void UiRenderer::DrawCanvas(Canvas& canvas, int framebufferWidth, int framebufferHeight) {
  if (!gl_) gl_ = std::make_unique<Gl>();
  Gl& gl = *gl_;
  // Layout comes first because collecting reads the masks' screen bounds.
  canvas.UpdateLayout();
  std::vector<DrawCommand> commands;
  for (const UiDrawItem& item : UiDrawList::Collect(canvas)) {
    // Marks where this graphic's commands begin, as it may append several or none; they all get
    // the item's clip.
    size_t first = commands.size();
    item.graphic->AppendDrawCommands(commands);
    for (size_t i = first; i < commands.size(); ++i) commands[i].clip = item.clip;
  }
  // The GL state this pass changes is put back afterwards, for the renderer's sake.
  GLint program, vao, buffer, texture, activeTexture, srcRgb, dstRgb, srcAlpha, dstAlpha;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
  // The texture binding belongs to the active unit, so the unit is saved first and unit 0's
  // binding is read after switching to it.
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
  glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
  GLboolean blend = glIsEnabled(GL_BLEND), depth = glIsEnabled(GL_DEPTH_TEST),
            cull = glIsEnabled(GL_CULL_FACE), scissor = glIsEnabled(GL_SCISSOR_TEST), depthMask;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);

  glEnable(GL_BLEND);
  // Colours already contain their alpha, so the source factor is one: half-transparent red (0.5,
  // 0, 0, 0.5) over white gives (1, 0.5, 0.5).
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Draw order alone decides what lies on top, so depth is neither tested nor written.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // Uniform calls act on the current program, so this must come before them.
  glUseProgram(gl.program);
  glBindVertexArray(gl.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
  glUniform1i(gl.uTex, 0);
  gl.screenW = static_cast<float>(Screen::Width());
  gl.screenH = static_cast<float>(Screen::Height());
  gl.toFbX = framebufferWidth / gl.screenW;
  gl.toFbY = framebufferHeight / gl.screenH;
  glUniform2f(gl.uScreen, gl.screenW, gl.screenH);
  for (const DrawCommand& cmd : commands) gl.Draw(cmd);
  gl.DropDeadTextures();

  glUseProgram(program);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // Bound while unit 0 is still active, and only then is the caller's unit selected; the other
  // order would put the texture on the wrong unit.
  glBindTexture(GL_TEXTURE_2D, texture);
  glActiveTexture(activeTexture);
  glBlendFuncSeparate(srcRgb, dstRgb, srcAlpha, dstAlpha);
  blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
  depth ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
  cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
  scissor ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
  glDepthMask(depthMask);
}

}  // namespace engine::ui
