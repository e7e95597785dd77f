#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Triangles on the CPU: positions, texture coordinates and counter-clockwise (seen from outside) index
// triples, split into sub-meshes that a renderer's materials map onto one by one. The renderer shades
// faces flat, so the builders need no normals. Sizes follow the usual primitives: a unit box, spheres
// of diameter 1, capsules and cylinders 2 high along Y, a 10×10 plane facing up.
class Mesh {
 public:
  struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
  };
  // A mesh placed by `transform` into sub-mesh `subMesh` of a merged mesh.
  struct Part {
    std::shared_ptr<const Mesh> mesh;
    Mat4 transform;
    int subMesh = 0;
  };

  Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;

  static std::shared_ptr<Mesh> Box(Vec3 size = Vec3::One());
  // A box whose edges and corners are rounded with `radius` in `segments` steps.
  static std::shared_ptr<Mesh> RoundedBox(Vec3 size, float radius, int segments = 1);
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
  // `height` is the whole length, caps included, along Y.
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 12);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 16);
  static std::shared_ptr<Mesh> Plane(Vec2 size = {10, 10}, int subdivisions = 1);
  // One mesh out of many: what a model built from primitives draws with a single call per material.
  static std::shared_ptr<Mesh> Merge(const std::vector<Part>& parts);

  std::vector<Vec3> positions;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;
  std::vector<SubMesh> subMeshes;

  // Appends a triangle list as a new sub-mesh, or to the last one.
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  uint32_t AddVertex(Vec3 position, Vec2 uv);
  // Makes every index added so far one sub-mesh, when none was declared.
  void CloseSubMeshes();

  Vec3 BoundsMin() const;
  Vec3 BoundsMax() const;
  // A sphere around every vertex (centre xyz, radius w), cached until the next MarkChanged.
  Vec4 BoundingSphere() const;

  // Identity for GPU caches, and a version to bump after editing the arrays of an existing mesh.
  uint64_t Id() const { return id_; }
  uint64_t Version() const { return version_; }
  void MarkChanged() { ++version_; }

 private:
  uint64_t id_;
  uint64_t version_ = 0;
  mutable Vec4 sphere_;
  mutable uint64_t sphereVersion_ = ~0ull;
};

}  // namespace engine
