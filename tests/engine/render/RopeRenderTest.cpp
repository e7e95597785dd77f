/*
 * Checks the geometry that the tube and chain renderers produce from a list of points, without
 * drawing it. Both tests pass the same L-shaped path to SetPoints, gather the result with
 * CollectDraws and measure how far it lies from the path. Colours are read from the materials in
 * the draw list.
 */
#include <gtest/gtest.h>

#include "engine/render/ChainRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RopeRenderer.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
class RopeRenderTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    LoadScene([](Scene&) {});
  }
  // An L-shaped rope: 2 units along +X, then 1 unit down.
  const std::vector<Vec3> points{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, -1, 0}};
};

float DistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  // Clamping keeps the nearest point on the segment: for a = (0,0,0), b = (2,0,0), p = (3,0,0), 6
  // / 4 = 1.5 becomes 1 and the distance is 1. `a` and `b` must differ, or this divides by zero.
  float t = std::clamp(Vec3::Dot(p - a, ab) / ab.SqrMagnitude(), 0.0f, 1.0f);
  return Vec3::Distance(p, a + ab * t);
}
}  // namespace

TEST_F(RopeRenderTest, TubeSurroundsThePointsAtItsRadius) {
  auto* rope = GameObject::Create("Rope")->AddComponent<RopeRenderer>(Material::Create(Color::Red()), 0.1f);
  rope->SetPoints(points);
  const Mesh& tube = rope->TubeMesh();
  ASSERT_FALSE(tube.indices.empty());
  for (Vec3 p : tube.positions) {
    // points[1] lies on the straight line from points[0] to points[2], so two segments cover the
    // whole path.
    float d =
        std::min({DistanceToSegment(p, points[0], points[2]), DistanceToSegment(p, points[2], points[3])});
    // A full mitre at a right angle reaches 0.1 / cos 45° = 0.141, inside the 0.15 allowed.
    EXPECT_LE(d, 0.1f * 1.5f);  // the bend's ring is widened a little by the mitre
  }
  DrawList list;
  rope->CollectDraws(list);
  ASSERT_EQ(list.meshes.size(), 1u);
  EXPECT_EQ(list.meshes[0].material->GetColor(), Color::Red());
  // Fewer than two distinct points draw nothing.
  const std::vector<Vec3> onePlace{{1, 1, 1}, {1, 1, 1}};
  rope->SetPoints(onePlace);
  list.Clear();
  rope->CollectDraws(list);
  EXPECT_TRUE(list.meshes.empty());
}

TEST_F(RopeRenderTest, ChainLaysAlternatingLinksAlongTheRopeInTheTemplatesSharedColour) {
  auto linkMaterial = Material::Create(Color::White());
  GameObject* templates[2];
  for (int i = 0; i < 2; ++i) {
    templates[i] = GameObject::Create("Link" + std::to_string(i));
    templates[i]->AddComponent<MeshRenderer>(Mesh::Box({0.05f, 0.1f, 0.2f}), linkMaterial);
    templates[i]->SetActive(false);
  }
  auto* chain = GameObject::Create("Chain")->AddComponent<ChainRenderer>();
  chain->SetLinkTemplates({templates[0], templates[1]});
  chain->SetLinkSpacing(0.5f);
  chain->SetPoints(points);
  // Recolouring comes after the links are set up, so it reaches the draws only if they share the
  // template's material.
  chain->LinkTemplate(0)->GetComponent<MeshRenderer>()->SharedMaterial()->SetColor(Color::Blue());
  DrawList list;
  chain->CollectDraws(list);
  ASSERT_EQ(list.meshes.size(), 7u);  // 3 units of rope, a link every 0.5
  for (size_t i = 0; i < list.meshes.size(); ++i) {
    const auto& d = list.meshes[i];
    EXPECT_EQ(d.material->GetColor(), Color::Blue());
    // Elements 12 to 14 of the model matrix hold the translation, and 4 to 6 the link's Y axis.
    Vec3 at{d.model.m[12], d.model.m[13], d.model.m[14]};
    EXPECT_LT(
        std::min(DistanceToSegment(at, points[0], points[2]), DistanceToSegment(at, points[2], points[3])),
        1e-4f);
    // The link's long axis (+Z) runs along the rope; consecutive links are turned a quarter apart.
    if (i > 0) {
      Vec3 up{d.model.m[4], d.model.m[5], d.model.m[6]};
      const auto& prev = list.meshes[i - 1].model;
      Vec3 prevUp{prev.m[4], prev.m[5], prev.m[6]};
      // Link 4 sits at distance 4 * 0.5 = 2, right on the corner, where the change of direction
      // breaks the quarter turn from link 3.
      if (i != 4) {
        EXPECT_NEAR(Vec3::Dot(up.Normalized(), prevUp.Normalized()), 0, 1e-3) << i;
      }
    }
  }
  EXPECT_EQ(chain->LinkTemplate(2), nullptr);
}
