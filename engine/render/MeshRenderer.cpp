/*
 * Turns a mesh into draw-list entries, one per sub-mesh; without a mesh or materials it adds
 * nothing.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

void MeshRenderer::CollectDraws(DrawList& list) {
  const auto& materials = SharedMaterials();
  if (!mesh_ || materials.empty()) return;
  Mat4 model = GetTransform().LocalToWorld();
  int layer = GetGameObject().Layer();
  for (size_t i = 0; i < mesh_->subMeshes.size(); ++i) {
    // With 2 materials, sub-mesh 3 takes min(3, 1) = 1. A null material skips that sub-mesh alone.
    const Material* material = materials[std::min(i, materials.size() - 1)].get();
    if (material)
      list.meshes.push_back({mesh_.get(), static_cast<int>(i), material, model, layer, CastShadows()});
  }
}

}  // namespace engine
