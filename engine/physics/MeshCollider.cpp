#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"

namespace engine {

namespace {

constexpr Log kLog("MeshCollider");

// Bullet's triangle mesh shape only points at its triangles, and builds its tree from them when made; this
// one owns them, filled before the shape is built.
struct TriangleStore {
  TriangleStore(const std::vector<Vec3>& vertices, const std::vector<int>& triangles, Vec3 scale) {
    auto at = [&](size_t i) { return bt::ToBt(Vec3::Scale(vertices[triangles[i]], scale)); };
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) mesh.addTriangle(at(i), at(i + 1), at(i + 2));
  }
  btTriangleMesh mesh;
};
struct OwnedTriangleMeshShape : TriangleStore, btBvhTriangleMeshShape {
  OwnedTriangleMeshShape(const std::vector<Vec3>& vertices, const std::vector<int>& triangles, Vec3 scale)
      : TriangleStore(vertices, triangles, scale), btBvhTriangleMeshShape(&mesh, true, true) {}
};

// Hull points stay on the mesh's surface: Bullet's default margin would grow the hull by 4 cm.
constexpr btScalar kHullMargin = 0.005f;
}  // namespace

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
  if (triangles.size() % 3 != 0) {
    kLog.Warning("MeshCollider on \"%s\": %zu triangle indices is not a multiple of 3",
                 GetGameObject().Name().c_str(), triangles.size());
    return;
  }
  for (int index : triangles)
    if (index < 0 || index >= static_cast<int>(vertices.size())) {
      kLog.Warning("MeshCollider on \"%s\": triangle index %d outside the %zu vertices",
                   GetGameObject().Name().c_str(), index, vertices.size());
      return;
    }
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  convex_ = convex;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vec3 scale, bool onBody) const {
  if (vertices_.empty()) return nullptr;
  if (convex_ || onBody || triangles_.empty()) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (Vec3 v : vertices_) hull->addPoint(bt::ToBt(Vec3::Scale(v, scale)), false);
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    return hull;
  }
  return std::make_unique<OwnedTriangleMeshShape>(vertices_, triangles_, scale);
}

}  // namespace engine
