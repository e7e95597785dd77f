/*
 * Checks which pooled effects GameManager shows for hits and barrel explosions, and where. A
 * pooled copy counts as in use while it is active, so the tests trigger an effect and then list
 * the active copies of one pool to see their number, place, rotation and colour.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "game/flow/GameManager.h"
#include "game/player/ObjectPooler.h"
#include "tests/game/LevelFixture.h"

using namespace engine;
using game::GameManager;
using game::ObjectPooler;

namespace {

// The hit point is turned as well as moved, so an effect that takes over its rotation can be told
// from one that doesn't.
class HitEffects : public testsupport::LevelFixture {
 protected:
  GameObject* point = nullptr;

  void SetUp() override {
    LevelFixture::SetUp();
    Open(1);
    Settle();
    point = GameObject::Create("HitPoint");
    point->GetTransform().SetPositionAndRotation({1, 2, 3}, Quat::Euler(10, 30, 0));
  }
  static GameManager& Game() { return *GameManager::instance; }
  // Skips handles whose object is gone and copies that are switched off, which are the ones free
  // for use.
  static std::vector<GameObject*> InUse(int pool) {
    std::vector<GameObject*> out;
    for (const auto& copy : ObjectPooler::instance->_objectsPools.at(static_cast<size_t>(pool)))
      if (copy && copy->ActiveSelf()) out.push_back(copy.Get());
    return out;
  }
};

}  // namespace

TEST_F(HitEffects, AHitShowsTheRopeColouredSparksFacingBackAndTheBoneDustOfASkeleton) {
  const Color red = Color::FromHex(0xff2020);
  // The first round must leave the dust pool unused; the second must show one copy from it.
  for (bool skeleton : {false, true}) {
    Game().HitDeadPrt(point, ObjectPooler::kHitEffect, red, skeleton);
    const std::vector<GameObject*> sparks = InUse(ObjectPooler::kHitEffect);
    ASSERT_EQ(sparks.size(), 1u) << skeleton;
    // The half turn is applied after the point's own rotation, so it goes around the point's own
    // up axis and not the world's.
    const Quat facing = point->GetTransform().Rotation() * Quat::Euler(0, 180, 0);
    EXPECT_EQ(sparks[0]->GetTransform().Position(), Vec3(1, 2, 3));
    EXPECT_TRUE(sparks[0]->GetTransform().Rotation() == facing);
    for (const ParticleSystem* particles : sparks[0]->GetComponentsInChildren<ParticleSystem>())
      EXPECT_EQ(particles->StartColor(), red);
    const std::vector<GameObject*> dust = InUse(ObjectPooler::kSkeletonEffect);
    ASSERT_EQ(dust.size(), skeleton ? 1u : 0u);
    if (skeleton) {
      EXPECT_TRUE(dust[0]->GetTransform().Rotation() == facing);
    }
    // Switching the sparks off puts them back, so the second round again finds exactly one in use.
    // The dust needs no such step, as it appears in the last round.
    sparks[0]->SetActive(false);
  }
}

TEST_F(HitEffects, NothingShowsForAGoneHitPointOrAnExhaustedPool) {
  GameObject* gone = GameObject::Create("Gone");
  // Made while the object lives; after the destroy and one frame it refers to nothing, and both
  // calls must then show nothing.
  const GameManager::ObjectRef ref = gone;
  Destroy(gone);
  Frames(1);
  Game().HitDeadPrt(ref, ObjectPooler::kHitEffect, Color::White(), true);
  Game().BarrelEXP(ref, true);
  EXPECT_TRUE(InUse(ObjectPooler::kHitEffect).empty());
  EXPECT_TRUE(InUse(ObjectPooler::kSkeletonEffect).empty());
  EXPECT_TRUE(InUse(ObjectPooler::kStrongBarrelExplosion).empty());

  const int amount = ObjectPooler::instance->amount[ObjectPooler::kHitEffect];
  // Two more hits than the pool has copies. The extra ones are dropped: the pool doesn't grow, and
  // the count in use stops at its size.
  for (int k = 0; k < amount + 2; ++k)
    Game().HitDeadPrt(point, ObjectPooler::kHitEffect, Color::White(), false);
  EXPECT_EQ(InUse(ObjectPooler::kHitEffect).size(), static_cast<size_t>(amount));
}

TEST_F(HitEffects, ABarrelExplodesFromThePoolOfItsKind) {
  const std::pair<bool, int> cases[] = {{false, ObjectPooler::kBarrelExplosion},
                                        {true, ObjectPooler::kStrongBarrelExplosion}};
  for (auto [pro, pool] : cases) {
    Game().BarrelEXP(point, pro);
    const std::vector<GameObject*> blasts = InUse(pool);
    ASSERT_EQ(blasts.size(), 1u) << pro;
    EXPECT_EQ(blasts[0]->GetTransform().Position(), Vec3(1, 2, 3));
    // The hit point is turned by 10 and 30 degrees, so a blast that copied its rotation would fail
    // here.
    EXPECT_TRUE(blasts[0]->GetTransform().Rotation() == Quat::Identity()) << "a blast keeps its rotation";
  }
}
