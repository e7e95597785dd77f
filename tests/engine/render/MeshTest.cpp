/*
 * Checks the geometry of the built-in shapes and of merged meshes by walking their triangles. The
 * cross product of two edges, taken in index order, gives the side a triangle faces, so a wrong
 * winding shows up as a normal pointing inwards or down. Sizes are read from the bounds and the
 * grouping from the sub-mesh ranges.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// Every triangle of a closed shape around the origin faces away from it, and the shape fills `size`.
void ExpectClosedOutwardShape(const Mesh& mesh, Vec3 size, const std::string& name) {
  // A failed ASSERT returns from this helper only, so the caller still goes on to the other
  // shapes.
  ASSERT_FALSE(mesh.indices.empty()) << name;
  ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
         c = mesh.positions[mesh.indices[i + 2]];
    Vec3 n = Vec3::Cross(b - a, c - a);
    ASSERT_GT(n.Magnitude(), 1e-7f) << name << ": degenerate triangle " << i / 3;
    // The triangle's centroid serves as the outward direction. That holds for convex shapes around
    // the origin; a hollow or off-centre shape could fail with correct winding.
    EXPECT_GT(Vec3::Dot(n, (a + b + c) / 3), 0) << name << ": triangle " << i / 3 << " faces inwards";
  }
  Vec3 extent = mesh.BoundsMax() - mesh.BoundsMin();
  EXPECT_NEAR(extent.x, size.x, 1e-4) << name;
  EXPECT_NEAR(extent.y, size.y, 1e-4) << name;
  EXPECT_NEAR(extent.z, size.z, 1e-4) << name;
  ASSERT_EQ(mesh.subMeshes.size(), 1u) << name;
  EXPECT_EQ(mesh.subMeshes[0].indexCount, mesh.indices.size()) << name;
  EXPECT_EQ(mesh.uvs.size(), mesh.positions.size()) << name;
}

}  // namespace

TEST(Mesh, PrimitivesAreClosedFaceOutwardsAndHaveTheirSize) {
  struct Case {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> build;
    // Full extents, not half: a radius of 0.5 gives 1 across, and the capsule's height of 2
    // includes its caps. A ring of vertices reaches the full width in both x and z only if its
    // count is a multiple of four, as 12 and 16 are.
    Vec3 size;
  } cases[] = {
      {"box",
       [] {
         return Mesh::Box({2, 1, 3});
       },
       {2, 1, 3}},
      {"rounded box",
       [] {
         return Mesh::RoundedBox({1, 2, 0.5f}, 0.1f, 3);
       },
       {1, 2, 0.5f}},
      {"sphere", [] { return Mesh::Sphere(0.5f, 12, 8); }, {1, 1, 1}},
      {"capsule", [] { return Mesh::Capsule(0.5f, 2, 12); }, {1, 2, 1}},
      {"cylinder", [] { return Mesh::Cylinder(0.5f, 2, 16); }, {1, 2, 1}},
  };
  for (const Case& c : cases) ExpectClosedOutwardShape(*c.build(), c.size, c.name);
}

TEST(Mesh, RoundedBoxKeepsFlatFacesAndRoundsOnlyTheEdges) {
  auto mesh = Mesh::RoundedBox({2, 2, 2}, 0.25f);
  int onFace = 0;
  for (Vec3 p : mesh->positions) {
    // Nothing pokes outside the box, and corners are cut back by the rounding.
    EXPECT_LE(std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}), 1 + 1e-5f);
    // A sharp corner would be √3 ≈ 1.732 from the centre, so the bound is about 1.632. The rounded
    // corner reaches 0.75·√3 + 0.25 ≈ 1.549.
    EXPECT_LT(p.Magnitude(), std::sqrt(3.0f) - 0.1f);
    // The flat part of a face ends one radius before the edge, at 1 - 0.25 = 0.75.
    if (std::abs(p.x - 1) < 1e-5f && std::abs(p.y) <= 0.75f + 1e-5f && std::abs(p.z) <= 0.75f + 1e-5f)
      ++onFace;
  }
  EXPECT_GE(onFace, 4);  // the flat part of the +X face
}

TEST(Mesh, PlaneFacesUp) {
  auto plane = Mesh::Plane({4, 2}, 2);
  for (size_t i = 0; i < plane->indices.size(); i += 3) {
    Vec3 a = plane->positions[plane->indices[i]], b = plane->positions[plane->indices[i + 1]],
         c = plane->positions[plane->indices[i + 2]];
    EXPECT_GT(Vec3::Cross(b - a, c - a).y, 0);
  }
  EXPECT_NEAR(plane->BoundsMax().x - plane->BoundsMin().x, 4, 1e-5);
  EXPECT_NEAR(plane->BoundsMax().z - plane->BoundsMin().z, 2, 1e-5);
  // Two divisions each way make 2 · 2 cells of two triangles, so 24 indices.
  EXPECT_EQ(plane->indices.size(), 2u * 2 * 2 * 3);
}

TEST(Mesh, MergeGroupsPartsIntoSubMeshesAndKeepsMirroredPartsOutward) {
  // The parts for sub-mesh 0 are given first and last, so the merge has to bring them together
  // ahead of the sphere. Scaling x by -1 reverses the winding, which the merge must turn back for
  // the box to face outwards.
  auto box = Mesh::Box();
  auto sphere = Mesh::Sphere();
  auto merged = Mesh::Merge({{box, Mat4::Translate({-2, 0, 0}), 0},
                             {sphere, Mat4::Translate({2, 0, 0}), 1},
                             {box, Mat4::TRS({0, 3, 0}, Quat::Identity(), {-1, 1, 1}), 0}});
  ASSERT_EQ(merged->subMeshes.size(), 2u);
  EXPECT_EQ(merged->subMeshes[0].indexCount, 2 * box->indices.size());
  EXPECT_EQ(merged->subMeshes[1].firstIndex, merged->subMeshes[0].indexCount);
  EXPECT_EQ(merged->subMeshes[1].indexCount, sphere->indices.size());
  EXPECT_NE(merged->Id(), box->Id());
  // The mirrored box (the second box part) still faces outwards around its own centre.
  const auto& idx = merged->indices;
  // Relies on parts of one sub-mesh keeping the order they were given in: the plain box fills the
  // first range of indices, the mirrored one the next.
  for (size_t i = box->indices.size(); i < 2 * box->indices.size(); i += 3) {
    Vec3 a = merged->positions[idx[i]], b = merged->positions[idx[i + 1]], c = merged->positions[idx[i + 2]];
    // The part was moved to (0, 3, 0), so outwards is measured from there and not from the origin.
    EXPECT_GT(Vec3::Dot(Vec3::Cross(b - a, c - a), (a + b + c) / 3 - Vec3(0, 3, 0)), 0);
  }
}
