/*
 * Builds a tube mesh around a rope's points and hands it over for drawing. The setters only store
 * values and mark the mesh dirty; TubeMesh rebuilds it when next asked, once for however many
 * changes came before. Rebuild sweeps a ring of vertices along the frames of a RopePath, joins
 * neighbouring rings and closes both ends. The points are already in world space, so the draw uses
 * an identity matrix.
 */
#include "engine/render/RopeRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RopePath.h"

namespace engine {

void RopeRenderer::SetPoints(std::span<const Vec3> worldPoints) {
  points_.assign(worldPoints.begin(), worldPoints.end());
  dirty_ = true;
}

void RopeRenderer::SetRadius(float r) {
  radius_ = std::max(0.001f, r);
  dirty_ = true;
}

void RopeRenderer::SetSides(int sides) {
  sides_ = std::max(3, sides);
  dirty_ = true;
}

const Mesh& RopeRenderer::TubeMesh() {
  if (dirty_) Rebuild();
  return *mesh_;
}

void RopeRenderer::Rebuild() {
  dirty_ = false;
  Mesh& m = *mesh_;
  m.positions.clear();
  m.uvs.clear();
  m.indices.clear();
  m.subMeshes.clear();
  // Comes before the early return, so a rope that has just become empty is marked as changed too.
  m.MarkChanged();
  RopePath path(points_);
  if (path.Empty()) return;
  const auto& frames = path.Frames();
  float along = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    const auto& f = frames[i];
    if (i > 0) along += Vec3::Distance(frames[i - 1].position, f.position);
    Vec3 binormal = Vec3::Cross(f.tangent, f.normal);
    for (int s = 0; s < sides_; ++s) {
      float a = 2 * kPi * static_cast<float>(s) / sides_;
      Vec3 offset = (f.normal * std::cos(a) + binormal * std::sin(a)) * radius_;
      // V is the distance along the rope, not a 0 to 1 fraction, so a longer rope does not stretch
      // its texture.
      m.AddVertex(f.position + offset, {static_cast<float>(s) / sides_, along});
    }
  }
  uint32_t n = static_cast<uint32_t>(sides_);
  for (uint32_t r = 0; r + 1 < frames.size(); ++r)
    for (uint32_t s = 0; s < n; ++s) {
      // The modulo closes the ring: with 6 sides, r = 0 and s = 5 give a = 5, b = 0, c = 11, d =
      // 6.
      uint32_t a = r * n + s, b = r * n + (s + 1) % n, c = a + n, d = b + n;
      // normal × binormal is the tangent: rings go counter-clockwise seen from the rope's end.
      m.AddTriangle(a, b, d);
      m.AddTriangle(a, d, c);
    }
  // Caps so the ends look solid.
  for (bool start : {true, false}) {
    const auto& f = start ? frames.front() : frames.back();
    uint32_t centre = m.AddVertex(f.position, {0.5f, 0.5f});
    uint32_t ring = start ? 0 : static_cast<uint32_t>(frames.size() - 1) * n;
    for (uint32_t s = 0; s < n; ++s) {
      uint32_t a = ring + s, b = ring + (s + 1) % n;
      // The winding is reversed at the start so that both caps face outward.
      if (start)
        m.AddTriangle(centre, b, a);
      else
        m.AddTriangle(centre, a, b);
    }
  }
  m.CloseSubMeshes();
}

void RopeRenderer::CollectDraws(DrawList& list) {
  const Mesh& mesh = TubeMesh();
  auto material = SharedMaterial();
  if (mesh.indices.empty() || !material) return;
  // The list gets raw pointers, so this renderer must keep the mesh and material alive until it is
  // drawn.
  list.meshes.push_back({&mesh, 0, material.get(), Mat4::Identity(), GetGameObject().Layer(), CastShadows()});
}

}  // namespace engine
