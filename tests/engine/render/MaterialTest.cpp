#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
class MaterialTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    LoadScene([&](Scene&) {
      shared = Material::Create(Color::Red(), "Paint");
      a = GameObject::Create("A")->AddComponent<MeshRenderer>(Mesh::Box(), shared);
      b = GameObject::Create("B")->AddComponent<MeshRenderer>(Mesh::Box(), shared);
    });
  }
  std::shared_ptr<Material> shared;
  MeshRenderer* a = nullptr;
  MeshRenderer* b = nullptr;
};
}  // namespace

TEST_F(MaterialTest, SharedMaterialChangesEveryRendererThatHoldsIt) {
  a->SharedMaterial()->SetColor(Color::Green());
  EXPECT_EQ(b->SharedMaterial()->GetColor(), Color::Green());
  EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());
}

TEST_F(MaterialTest, GetMaterialHandsOutOneOwnInstanceOnFirstRequest) {
  auto own = a->GetMaterial();
  EXPECT_NE(own, shared);
  EXPECT_EQ(a->GetMaterial(), own);  // the same instance every time after
  EXPECT_EQ(a->SharedMaterial(), own);
  own->SetColor(Color::Blue());
  EXPECT_EQ(shared->GetColor(), Color::Red());
  EXPECT_EQ(b->SharedMaterial()->GetColor(), Color::Red());
  EXPECT_EQ(own->Name(), "Paint (Instance)");
}

TEST_F(MaterialTest, ReassigningTheOwnListKeepsInstancesOwnButSharedOnesShared) {
  auto second = Material::Create(Color::White());
  a->SetSharedMaterials({shared, second});
  auto owned = a->GetMaterials();
  ASSERT_EQ(owned.size(), 2u);
  EXPECT_NE(owned[0], shared);
  EXPECT_NE(owned[1], second);
  a->SetMaterials(owned);
  EXPECT_EQ(a->GetMaterials(), owned);  // no second copy
  a->SetMaterials({shared});
  EXPECT_NE(a->GetMaterial(), shared);  // a shared material given back is copied again on request
}

TEST_F(MaterialTest, InstancedMaterialsViewTheOwnListCopyingOnlyWhatIsStillShared) {
  auto second = Material::Create(Color::White());
  a->SetSharedMaterials({shared, second});
  const auto first = a->InstancedMaterials();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_NE(first[0], shared);
  EXPECT_NE(first[1], second);
  EXPECT_EQ(first.data(), a->SharedMaterials().data());  // the renderer's own list, not a copy
  const std::vector<std::shared_ptr<Material>> own(first.begin(), first.end());
  EXPECT_EQ(a->GetMaterials(), own);
  a->SetMaterials({own[0], second});
  const auto again = a->InstancedMaterials();
  EXPECT_EQ(again[0], own[0]);  // an instance stays
  EXPECT_NE(again[1], second);  // a shared one is copied
  EXPECT_EQ(b->SharedMaterial(), shared);
}

TEST_F(MaterialTest, OnlyActiveEnabledRenderersDraw) {
  auto visible = [&](Renderer* r) {
    return std::find(Renderer::Visible().begin(), Renderer::Visible().end(), r) != Renderer::Visible().end();
  };
  EXPECT_TRUE(visible(a));
  a->GetGameObject().SetActive(false);
  EXPECT_FALSE(visible(a));
  a->GetGameObject().SetActive(true);
  b->SetEnabled(false);
  EXPECT_TRUE(visible(a));
  EXPECT_FALSE(visible(b));
  DrawList list;
  a->CollectDraws(list);
  ASSERT_EQ(list.meshes.size(), 1u);
  EXPECT_EQ(list.meshes[0].material, shared.get());
}
