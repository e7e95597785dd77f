#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh;
class Material;

// What the visible renderers ask to be drawn this frame, gathered without any GL so that it can be
// built and checked headless. Pointers stay valid until the end of the frame.
struct DrawList {
  struct MeshDraw {
    const Mesh* mesh;
    int subMesh;
    const Material* material;
    Mat4 model;
    int layer;
    bool castShadows;
  };
  struct Particle {
    Vec3 position;
    float size;
    Color color;
  };
  struct ParticleBatch {
    int layer;
    bool additive;
    std::vector<Particle> particles;
  };

  std::vector<MeshDraw> meshes;
  std::vector<ParticleBatch> particles;

  void Clear() {
    meshes.clear();
    particles.clear();
  }
};

}  // namespace engine
