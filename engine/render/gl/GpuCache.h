#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Image.h"
#include "engine/render/Mesh.h"

namespace engine::gl {

// GPU copies of meshes and textures, made on first use and dropped when unused for a while (the CPU
// side does not tell when it goes away). Needs the GL context current for its whole life.
class GpuCache {
 public:
  struct MeshBuffers {
    GLuint vao = 0, vertices = 0, indices = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
  };

  GpuCache() = default;
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // The vertex array has position at location 0 and uv at location 1; instance attributes come later.
  const MeshBuffers& Get(const Mesh& mesh);
  GLuint Get(const std::shared_ptr<const Image>& image);
  // Advances the clock of last use and frees what has not been used for a few seconds.
  void EndFrame();

 private:
  struct TextureEntry {
    std::weak_ptr<const Image> image;
    GLuint texture = 0;
    uint64_t lastUsed = 0;
  };
  static constexpr uint64_t kUnusedFrames = 300;

  std::unordered_map<uint64_t, MeshBuffers> meshes_;
  std::unordered_map<const Image*, TextureEntry> textures_;
  uint64_t frame_ = 1;
};

}  // namespace engine::gl
