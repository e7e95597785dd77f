/*
 * Builds primitive shapes and merged models as plain vertex and index arrays. A shape builder
 * fills a new mesh with vertices and triangles, then calls CloseSubMeshes last, which turns the
 * loose indices into one sub-mesh; Merge writes its sub-mesh records itself. Boxes and planes are
 * put together from flat grids, spheres and capsules from rings of latitude. Construction gives a
 * mesh a fresh id, and the bounding sphere is recomputed when the version has moved since it was
 * last asked for.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {

std::atomic<uint64_t> g_nextMeshId{1};

// A grid of (segments + 1)² vertices over the square spanned by `u` and `v` around `origin`, wound so
// that its front faces `u × v`.
void AddGrid(Mesh& mesh, const std::vector<float>& coordsU, const std::vector<float>& coordsV, Vec3 origin,
             Vec3 u, Vec3 v) {
  uint32_t base = static_cast<uint32_t>(mesh.positions.size());
  // Both lists need at least two entries: the texture coordinates divide by nu - 1 and nv - 1.
  size_t nu = coordsU.size(), nv = coordsV.size();
  for (size_t j = 0; j < nv; ++j)
    for (size_t i = 0; i < nu; ++i)
      mesh.AddVertex(origin + u * coordsU[i] + v * coordsV[j],
                     {static_cast<float>(i) / (nu - 1), static_cast<float>(j) / (nv - 1)});
  for (size_t j = 0; j + 1 < nv; ++j)
    for (size_t i = 0; i + 1 < nu; ++i) {
      // For a 2×2 grid at base 0 the corners are a = 0, b = 1, c = 2, d = 3, giving triangles (0,
      // 1, 3) and (0, 3, 2).
      uint32_t a = base + static_cast<uint32_t>(j * nu + i);
      uint32_t b = a + 1, c = a + static_cast<uint32_t>(nu), d = c + 1;
      mesh.AddTriangle(a, b, d);
      mesh.AddTriangle(a, d, c);
    }
}

// The six faces of the box [-extent, extent]³, each a grid on the given coordinates.
void AddCubeFaces(Mesh& mesh, const std::vector<float>& coords, float extent) {
  const Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
  for (int a = 0; a < 3; ++a) {
    // The axes are taken cyclically so that u × v = n, for instance Y × Z = X. The opposite face
    // swaps u and v, which turns its front the other way.
    Vec3 n = axes[a], u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
    AddGrid(mesh, coords, coords, n * extent, u, v);
    AddGrid(mesh, coords, coords, -n * extent, v, u);
  }
}

// Latitude-longitude rows from the top pole down. With `lift` > 0 the equator row is doubled and the
// halves move apart by `lift` each way, which makes a capsule.
std::shared_ptr<Mesh> RoundShape(float radius, int segments, int rings, float lift) {
  auto mesh = std::make_shared<Mesh>();
  segments = std::max(3, segments);
  // An even count puts a row exactly on the equator, where the halves can part: 5 rings become 6.
  rings = std::max(2, rings + rings % 2);
  struct Row {
    float theta, y;
  };
  std::vector<Row> rows;
  for (int r = 0; r <= rings; ++r) {
    float theta = kPi * static_cast<float>(r) / rings;
    if (r < rings / 2) rows.push_back({theta, lift});
    if (r > rings / 2) rows.push_back({theta, -lift});
    // Eight rings give 9 rows without lift and 10 with it; the two equator rows are then joined by
    // the straight wall.
    if (r == rings / 2) {
      rows.push_back({theta, lift});
      if (lift > 0) rows.push_back({theta, -lift});
    }
  }
  float totalHeight = 2 * (radius + lift);
  for (const Row& row : rows) {
    float y = std::cos(row.theta) * radius + row.y;
    float ringRadius = std::sin(row.theta) * radius;
    for (int s = 0; s <= segments; ++s) {
      float phi = 2 * kPi * static_cast<float>(s) / segments;
      mesh->AddVertex({std::sin(phi) * ringRadius, y, std::cos(phi) * ringRadius},
                      {static_cast<float>(s) / segments, 0.5f + y / totalHeight});
    }
  }
  int rowCount = static_cast<int>(rows.size());
  for (int r = 0; r + 1 < rowCount; ++r)
    for (int s = 0; s < segments; ++s) {
      uint32_t a = static_cast<uint32_t>(r * (segments + 1) + s);
      uint32_t b = a + 1, c = a + static_cast<uint32_t>(segments + 1), d = c + 1;
      // The pole rows are single points: skip the triangles that would collapse there.
      if (r > 0) mesh->AddTriangle(a, c, b);
      if (r + 2 < rowCount) mesh->AddTriangle(b, c, d);
    }
  mesh->CloseSubMeshes();
  return mesh;
}

}  // namespace

Mesh::Mesh() : id_(g_nextMeshId++) {}

// A copy takes its own id, so a cache keyed by id keeps the two apart. Version and cached sphere
// start afresh rather than being copied.
Mesh::Mesh(const Mesh& other)
    : positions(other.positions),
      uvs(other.uvs),
      indices(other.indices),
      subMeshes(other.subMeshes),
      id_(g_nextMeshId++) {}

uint32_t Mesh::AddVertex(Vec3 position, Vec2 uv) {
  positions.push_back(position);
  uvs.push_back(uv);
  return static_cast<uint32_t>(positions.size() - 1);
}

// While no sub-mesh exists the indices stay unassigned until CloseSubMeshes; afterwards the last
// sub-mesh grows, so its range must end at the end of the index array.
void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices.insert(indices.end(), {a, b, c});
  if (!subMeshes.empty()) subMeshes.back().indexCount += 3;
}

void Mesh::CloseSubMeshes() {
  if (subMeshes.empty()) subMeshes.push_back({0, static_cast<uint32_t>(indices.size())});
}

Vec3 Mesh::BoundsMin() const {
  Vec3 m{INFINITY, INFINITY, INFINITY};
  for (Vec3 p : positions) m = Vec3::Min(m, p);
  return positions.empty() ? Vec3::Zero() : m;
}

Vec3 Mesh::BoundsMax() const {
  Vec3 m{-INFINITY, -INFINITY, -INFINITY};
  for (Vec3 p : positions) m = Vec3::Max(m, p);
  return positions.empty() ? Vec3::Zero() : m;
}

// sphereVersion_ starts at the largest value while version_ starts at 0, so the first call
// computes. The centre is the middle of the bounding box: a unit box gives radius √0.75, about
// 0.87.
Vec4 Mesh::BoundingSphere() const {
  if (sphereVersion_ != version_) {
    Vec3 centre = (BoundsMin() + BoundsMax()) * 0.5f;
    float radius = 0;
    for (Vec3 p : positions) radius = std::max(radius, Vec3::Distance(p, centre));
    sphere_ = Vec4(centre, radius);
    sphereVersion_ = version_;
  }
  return sphere_;
}

std::shared_ptr<Mesh> Mesh::Box(Vec3 size) {
  auto mesh = std::make_shared<Mesh>();
  AddCubeFaces(*mesh, {-1, 1}, 1);
  for (Vec3& p : mesh->positions) p = Vec3::Scale(p, size * 0.5f);
  mesh->CloseSubMeshes();
  return mesh;
}

std::shared_ptr<Mesh> Mesh::RoundedBox(Vec3 size, float radius, int segments) {
  Vec3 half = size * 0.5f;
  radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
  segments = std::max(1, segments);
  // Grid coordinates c with |c| in [1, 2]: 1 is where a flat face ends, 2 the outer edge of the rounding.
  std::vector<float> coords;
  // One segment gives -2, -1, 1, 2; the wide middle cell from -1 to 1 is the flat part of a face.
  for (int i = 0; i <= segments; ++i) coords.push_back(-2 + static_cast<float>(i) / segments);
  for (int i = 0; i <= segments; ++i) coords.push_back(1 + static_cast<float>(i) / segments);
  auto mesh = std::make_shared<Mesh>();
  AddCubeFaces(*mesh, coords, 2);
  Vec3 inner = half - Vec3::One() * radius;
  for (Vec3& p : mesh->positions) {
    Vec3 core, bulge;
    for (int a = 0; a < 3; ++a) {
      float sign = p[a] < 0 ? -1.0f : 1.0f;
      core[a] = sign * inner[a];
      // How far into the rounding the vertex lies on this axis, from 0 to 1. With half size 1 and
      // radius 0.25, grid point (2, 1, 1) has bulge (1, 0, 0) and ends at (1, 0.75, 0.75). One
      // axis is at ±2, so the bulge has a length to normalise.
      bulge[a] = sign * (std::abs(p[a]) - 1);
    }
    p = core + bulge.Normalized() * radius;
  }
  mesh->CloseSubMeshes();
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  return RoundShape(radius, segments, rings, 0);
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments) {
  // The defaults lift the halves by 2 × 0.5 - 0.5 = 0.5. A height below the diameter gives lift 0,
  // a plain sphere of the full radius.
  return RoundShape(radius, segments, std::max(4, segments / 2), std::max(0.0f, height * 0.5f - radius));
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  auto mesh = std::make_shared<Mesh>();
  segments = std::max(3, segments);
  float h = height * 0.5f;
  for (int s = 0; s <= segments; ++s) {
    float phi = 2 * kPi * static_cast<float>(s) / segments;
    Vec3 rim{std::sin(phi) * radius, 0, std::cos(phi) * radius};
    float u = static_cast<float>(s) / segments;
    mesh->AddVertex(rim + Vec3(0, h, 0), {u, 1});
    mesh->AddVertex(rim - Vec3(0, h, 0), {u, 0});
  }
  for (int s = 0; s < segments; ++s) {
    uint32_t a = static_cast<uint32_t>(2 * s);
    mesh->AddTriangle(a, a + 1, a + 2);
    mesh->AddTriangle(a + 2, a + 1, a + 3);
  }
  for (float side : {1.0f, -1.0f}) {
    uint32_t centre = mesh->AddVertex({0, side * h, 0}, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(mesh->positions.size());
    for (int s = 0; s < segments; ++s) {
      float phi = 2 * kPi * static_cast<float>(s) / segments;
      mesh->AddVertex({std::sin(phi) * radius, side * h, std::cos(phi) * radius},
                      {0.5f + 0.5f * std::sin(phi), 0.5f + 0.5f * std::cos(phi)});
    }
    for (int s = 0; s < segments; ++s) {
      // The rim has no repeated seam vertex, so the last wedge wraps: with 16 segments, s = 15
      // joins rim vertices 15 and 0.
      uint32_t a = first + static_cast<uint32_t>(s), b = first + static_cast<uint32_t>((s + 1) % segments);
      if (side > 0)
        mesh->AddTriangle(centre, a, b);
      else
        mesh->AddTriangle(centre, b, a);
    }
  }
  mesh->CloseSubMeshes();
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Plane(Vec2 size, int subdivisions) {
  auto mesh = std::make_shared<Mesh>();
  subdivisions = std::max(1, subdivisions);
  std::vector<float> coords;
  for (int i = 0; i <= subdivisions; ++i) coords.push_back(-0.5f + static_cast<float>(i) / subdivisions);
  // z × x is +y: the plane faces up.
  std::vector<float> us, vs;
  for (float c : coords) us.push_back(c * size.y), vs.push_back(c * size.x);
  AddGrid(*mesh, us, vs, Vec3::Zero(), Vec3::Forward(), Vec3::Right());
  mesh->CloseSubMeshes();
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Merge(const std::vector<Part>& parts) {
  auto mesh = std::make_shared<Mesh>();
  int subMeshCount = 0;
  // The highest target sets the count; a number no part uses still gets an empty sub-mesh, so
  // later ones keep their material index.
  for (const Part& p : parts) subMeshCount = std::max(subMeshCount, p.subMesh + 1);
  for (int target = 0; target < subMeshCount; ++target) {
    // The record is pushed after its indices are in. AddTriangle is avoided here, as it would add
    // to the previous target's record.
    SubMesh sub{static_cast<uint32_t>(mesh->indices.size()), 0};
    for (const Part& p : parts) {
      if (p.subMesh != target || !p.mesh) continue;
      uint32_t base = static_cast<uint32_t>(mesh->positions.size());
      for (size_t i = 0; i < p.mesh->positions.size(); ++i)
        mesh->AddVertex(p.transform.MultiplyPoint3x4(p.mesh->positions[i]), p.mesh->uvs[i]);
      // A mirroring transform turns the faces inside out unless the winding flips with it.
      Vec3 c0{p.transform.At(0, 0), p.transform.At(1, 0), p.transform.At(2, 0)};
      Vec3 c1{p.transform.At(0, 1), p.transform.At(1, 1), p.transform.At(2, 1)};
      Vec3 c2{p.transform.At(0, 2), p.transform.At(1, 2), p.transform.At(2, 2)};
      // The sign of the determinant tells: scale (-1, 1, 1) gives -1, so the second and third
      // index swap.
      bool mirrored = Vec3::Dot(Vec3::Cross(c0, c1), c2) < 0;
      const auto& idx = p.mesh->indices;
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        if (mirrored)
          mesh->indices.insert(mesh->indices.end(), {base + idx[i], base + idx[i + 2], base + idx[i + 1]});
        else
          mesh->indices.insert(mesh->indices.end(), {base + idx[i], base + idx[i + 1], base + idx[i + 2]});
      }
    }
    sub.indexCount = static_cast<uint32_t>(mesh->indices.size()) - sub.firstIndex;
    mesh->subMeshes.push_back(sub);
  }
  return mesh;
}

}  // namespace engine
