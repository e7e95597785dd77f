#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A mesh given as vertices and triangles (three indices each) in the object's frame. Convex, it is the
// hull of the vertices and may belong to a moving body; otherwise it is a static triangle mesh (on a
// rigid body it collides as its hull).
class MeshCollider : public Collider {
 public:
  // Refused with a message (and the old mesh kept) when an index is out of range or the index count is not
  // a multiple of three.
  void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<int>& Triangles() const { return triangles_; }
  bool Convex() const { return convex_; }
  void SetConvex(bool convex);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale, bool onBody) const override;

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> triangles_;
  bool convex_ = false;
};

}  // namespace engine
