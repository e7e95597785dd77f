/*
 * Turns the rope's points into mesh draws for evenly spaced links, without creating objects for
 * them. Each collection rebuilds the path and reads the templates' meshes, materials and local
 * transforms afresh, so a change to a template shows at the next one.
 */
#include "engine/render/ChainRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RopePath.h"

namespace engine {

void ChainRenderer::SetLinkTemplates(const std::vector<GameObject*>& templates) {
  templates_.assign(templates.begin(), templates.end());
}

GameObject* ChainRenderer::LinkTemplate(int index) const {
  return index >= 0 && index < LinkTemplateCount() ? templates_[index].Get() : nullptr;
}

void ChainRenderer::SetLinkSpacing(float spacing) {
  // The lower bound keeps the division in CollectDraws from a zero or negative spacing.
  spacing_ = std::max(0.01f, spacing);
}

void ChainRenderer::CollectDraws(DrawList& list) {
  RopePath path(points_);
  if (path.Empty() || templates_.empty()) return;
  int layer = GetGameObject().Layer();
  // The spacing is stretched so that links sit on both ends: length 1 at 0.18 gives floor(5.55) +
  // 1 = 6 links, 0.2 apart.
  int links = std::max(1, static_cast<int>(std::floor(path.Length() / spacing_)) + 1);
  float step = links > 1 ? path.Length() / (links - 1) : 0;
  for (int i = 0; i < links; ++i) {
    GameObject* link = templates_[i % templates_.size()].Get();
    MeshRenderer* renderer = link ? link->GetComponent<MeshRenderer>() : nullptr;
    // A template that cannot be drawn leaves a gap, and the links after it keep their places and
    // turns.
    if (!renderer || !renderer->GetMesh() || renderer->SharedMaterials().empty()) continue;
    RopePath::Frame f = path.At(step * i);
    // The link's own +Z runs along the rope; every other link turns 90° about it, as chain links do.
    Quat along = Quat::LookRotation(f.tangent, f.normal) * Quat::AngleAxis(90.0f * (i % 2), Vec3::Forward());
    const Transform& t = link->GetTransform();
    // The template's own rotation and scale apply first; its position is ignored.
    Mat4 model = Mat4::TRS(f.position, along * t.LocalRotation(), t.LocalScale());
    const auto& mesh = renderer->GetMesh();
    const auto& materials = renderer->SharedMaterials();
    for (size_t s = 0; s < mesh->subMeshes.size(); ++s) {
      // Submeshes beyond the material list reuse its last entry. The list is known not to be empty
      // here, so size() − 1 cannot wrap.
      const Material* m = materials[std::min(s, materials.size() - 1)].get();
      if (m) list.meshes.push_back({mesh.get(), static_cast<int>(s), m, model, layer, CastShadows()});
    }
  }
}

}  // namespace engine
