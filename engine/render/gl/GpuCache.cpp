/*
 * Mirrors CPU meshes and images in GL objects, keyed by mesh id and by image address. Both Get
 * methods create an entry on a miss, upload again when the source has changed, and stamp the entry
 * with the current frame. EndFrame moves that frame count on and deletes entries whose stamp is
 * too old, so it belongs once at the end of each frame.
 */
#include "engine/render/gl/GpuCache.h"

#include <vector>

namespace engine::gl {

namespace {

void FreeMesh(GpuCache::MeshBuffers& b) {
  glDeleteVertexArrays(1, &b.vao);
  glDeleteBuffers(1, &b.vertices);
  glDeleteBuffers(1, &b.indices);
}

void Upload(const Mesh& mesh, GpuCache::MeshBuffers& b) {
  std::vector<float> data;
  // Five floats per vertex, x y z u v: the stride is 20 bytes and uv starts at byte 12.
  data.reserve(mesh.positions.size() * 5);
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    Vec3 p = mesh.positions[i];
    Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2();
    data.insert(data.end(), {p.x, p.y, p.z, uv.x, uv.y});
  }
  // Bound before the index buffer, because the vertex array records the element buffer binding and
  // the attribute pointers.
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                        reinterpret_cast<void*>(3 * sizeof(float)));
  b.version = mesh.Version();
}

}  // namespace

GpuCache::~GpuCache() {
  for (auto& [id, b] : meshes_) FreeMesh(b);
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.texture);
}

const GpuCache::MeshBuffers& GpuCache::Get(const Mesh& mesh) {
  // References into an unordered_map survive rehashing, so the returned one holds until EndFrame
  // erases the entry.
  auto [it, added] = meshes_.try_emplace(mesh.Id());
  MeshBuffers& b = it->second;
  if (added) {
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vertices);
    glGenBuffers(1, &b.indices);
    Upload(mesh, b);
  } else if (b.version != mesh.Version()) {
    Upload(mesh, b);
  }
  b.lastUsed = frame_;
  return b;
}

GLuint GpuCache::Get(const std::shared_ptr<const Image>& image) {
  auto [it, added] = textures_.try_emplace(image.get());
  TextureEntry& t = it->second;
  // An entry whose image died may share the address of a new image: upload again.
  if (added || t.image.lock() != image) {
    // An entry taken over from a dead image keeps its texture name and only gets new contents.
    if (!t.texture) glGenTextures(1, &t.texture);
    t.image = image;
    // GL's first row is the bottom one: flip so that uv (0, 0) is the picture's bottom-left corner.
    int w = image->Width(), h = image->Height();
    std::vector<uint8_t> rows(image->Pixels().size());
    // With h = 4, output row 0 copies image row 3 and output row 3 copies image row 0.
    for (int y = 0; y < h; ++y)
      std::copy_n(&image->Pixels()[static_cast<size_t>(h - 1 - y) * w * 4], static_cast<size_t>(w) * 4,
                  &rows[static_cast<size_t>(y) * w * 4]);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  t.lastUsed = frame_;
  return t.texture;
}

void GpuCache::EndFrame() {
  ++frame_;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // A mesh last used in frame 10 goes when frame_ reaches 310, since 310 - 10 is no longer below
    // 300.
    if (frame_ - it->second.lastUsed < kUnusedFrames) {
      ++it;
      continue;
    }
    FreeMesh(it->second);
    it = meshes_.erase(it);
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A texture whose image has died goes at once, whatever its age.
    if (frame_ - it->second.lastUsed < kUnusedFrames && !it->second.image.expired()) {
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.texture);
    it = textures_.erase(it);
  }
}

}  // namespace engine::gl
