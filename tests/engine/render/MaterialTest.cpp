#include <gtest/gtest.h>

#include "engine/render/MaterialTweens.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/AllocationCounter.h"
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

TEST_F(MaterialTest, AColourTweenChangesOnlyTheRenderersOwnMaterialAndEndsWithIt) {
  a->GetMaterial();
  Tweens::MaterialColor(*a, 0, Color::Green(), 0.1f);
  Run(0.2);
  EXPECT_EQ(a->SharedMaterial()->GetColor(), Color::Green());
  EXPECT_EQ(shared->GetColor(), Color::Red());

  Tweens::MaterialColor(*b, 0, Color::Blue(), 1);  // on the shared material, which `b` still holds
  Tweens::MaterialColor(*b, 3, Color::Blue(), 1);  // no such entry: the tween has nothing to colour
  Run(0.1);
  EXPECT_NE(shared->GetColor(), Color::Red());
  Destroy(&b->GetGameObject());
  Run(0.02);  // the renderer goes at the end of this frame
  const Color last = shared->GetColor();
  EXPECT_NE(last, Color::Blue());
  Run(1);
  EXPECT_EQ(shared->GetColor(), last);  // the tween ended with its renderer
}

TEST_F(MaterialTest, MakingAColourTweenAllocatesAtMostTheTween) {
  a->GetMaterial();
  for (int k = 0; k < 5; ++k) Tweens::MaterialColor(*a, 0, Color::Green(), 1);  // room for 8 tweens now
  const auto before = testsupport::HeapAllocations::Now();
  Tweens::MaterialColor(*a, 0, Color::Blue(), 1);
  // The tween's block (none when an ended tween's is free); its getter and setter need none.
  EXPECT_LE((testsupport::HeapAllocations::Now() - before).count, 1u);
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
