/*
 * Exercises the effect pools on a level built by the fixture: how the first frame fills them,
 * which copy a request returns, how a pool grows and how a played effect comes back. Tests that
 * use the live pools call Open first, because the pools are filled during the first frame. They
 * then ask for copies with GetObject and compare the answers with a snapshot of the pool. A copy
 * counts as taken while it is active, so activating or deactivating the object is the whole
 * hand-over and no give-back call appears.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ParticleSystem.h"
#include "tests/game/player/PlayerFixture.h"

using engine::GameObject;
using game::ObjectPooler;
using game::PooledEffects;

namespace {

class ObjectPoolerTest : public testsupport::PlayerFixture {
 protected:
  // Takes a snapshot in pool order. Copies added later are not in it, so a test fetches it again
  // after a resize. An id outside the pools makes `at` throw.
  static std::vector<GameObject*> Copies(int id) {
    std::vector<GameObject*> out;
    for (const auto& copy : Pool()._objectsPools.at(static_cast<size_t>(id))) out.push_back(copy.Get());
    return out;
  }
};

}  // namespace

TEST_F(ObjectPoolerTest, FirstFrameFillsEveryPoolWithInactiveCopiesUnderItsParent) {
  Open();
  ASSERT_EQ(ObjectPooler::Instance(), &Pool());
  ASSERT_EQ(Pool()._objectsPools.size(), static_cast<size_t>(ObjectPooler::kPoolCount));
  for (int id = 0; id < ObjectPooler::kPoolCount; ++id) {
    SCOPED_TRACE(id);
    auto copies = Copies(id);
    ASSERT_EQ(static_cast<int>(copies.size()), PooledEffects::Amount(id));
    ASSERT_GT(copies.size(), 0u);
    for (GameObject* copy : copies) {
      ASSERT_NE(copy, nullptr);
      EXPECT_FALSE(copy->ActiveSelf());
      EXPECT_EQ(copy->GetTransform().Parent(), &Pool()._parents[static_cast<size_t>(id)]->GetTransform());
    }
    // The projectile flies as a body with a head that takes the contact; everything else is an effect.
    GameObject& first = *copies[0];
    if (id == ObjectPooler::kProjectile) {
      EXPECT_NE(first.GetComponent<engine::Rigidbody>(), nullptr);
      // The copy is still inactive here, yet the collider on its child has to be found.
      EXPECT_NE(first.GetComponentInChildren<engine::Collider>(true), nullptr);
    } else {
      EXPECT_NE(first.GetComponent<engine::ParticleEffect>(), nullptr);
      EXPECT_FALSE(first.GetComponentsInChildren<engine::ParticleSystem>(true).empty());
    }
  }
}

TEST_F(ObjectPoolerTest, HandsOutTheEarliestFreeCopyAndNothingWhenAllAreInUse) {
  Open();
  const int id = ObjectPooler::kBarrelExplosion;
  auto copies = Copies(id);
  EXPECT_EQ(Pool().GetObject(id), copies[0]);
  EXPECT_FALSE(copies[0]->ActiveSelf()) << "handing out does not activate";
  // Each pass asks first and activates afterwards: with copies 0 to k - 1 active the answer is
  // copy k. After the last pass none is free, and the request gives null instead of growing the
  // pool.
  for (GameObject* copy : copies) {
    EXPECT_EQ(Pool().GetObject(id), copy);
    copy->SetActive(true);
  }
  EXPECT_EQ(Pool().GetObject(id), nullptr);
  copies[1]->SetActive(false);
  EXPECT_EQ(Pool().GetObject(id), copies[1]);
  // Copy 0 is freed after copy 1 and still wins, because the position in the pool decides and not
  // the order of release.
  copies[0]->SetActive(false);
  EXPECT_EQ(Pool().GetObject(id), copies[0]);
}

TEST_F(ObjectPoolerTest, OnlyTheFirstAmountCopiesCount) {
  Open();
  Pool().amount[ObjectPooler::kHitEffect] = 0;
  EXPECT_EQ(Pool().GetObject(ObjectPooler::kHitEffect), nullptr);
  Pool().amount[ObjectPooler::kHitEffect] = 2;
  Copies(ObjectPooler::kHitEffect)[0]->SetActive(true);
  Copies(ObjectPooler::kHitEffect)[1]->SetActive(true);
  EXPECT_EQ(Pool().GetObject(ObjectPooler::kHitEffect), nullptr) << "copy 2 is free but beyond the amount";
}

TEST_F(ObjectPoolerTest, ResizeAddsFiveCopiesAtTheSceneRoot) {
  Open();
  const int n = PooledEffects::Amount(ObjectPooler::kProjectile);
  for (GameObject* copy : Copies(ObjectPooler::kProjectile)) copy->SetActive(true);
  ASSERT_EQ(Pool().GetObject(ObjectPooler::kProjectile), nullptr);
  // The amount has to grow together with the list. GetObject looks only at the first `amount`
  // copies, so new ones beyond it would not be handed out.
  Pool().ResizePoolSize(ObjectPooler::kProjectile);
  auto copies = Copies(ObjectPooler::kProjectile);
  ASSERT_EQ(static_cast<int>(copies.size()), n + 5);
  EXPECT_EQ(Pool().amount[ObjectPooler::kProjectile], n + 5);
  for (int k = n; k < n + 5; ++k) {
    EXPECT_FALSE(copies[static_cast<size_t>(k)]->ActiveSelf());
    EXPECT_EQ(copies[static_cast<size_t>(k)]->GetTransform().Parent(), nullptr);
  }
  EXPECT_EQ(Pool().GetObject(ObjectPooler::kProjectile), copies[static_cast<size_t>(n)]);
}

TEST_F(ObjectPoolerTest, EveryEffectPlaysAndHandsItselfBackWhenDone) {
  Open();
  std::vector<GameObject*> shown;
  // The loop leaves out the projectile pool, so entry k of `shown` belongs to pool k + 1, the
  // offset used in the checks below.
  for (int id = ObjectPooler::kHitEffect; id < ObjectPooler::kPoolCount; ++id) {
    GameObject* effect = Pool().GetObject(id);
    ASSERT_NE(effect, nullptr) << id;
    effect->GetTransform().SetPosition({0, 1, 5});
    effect->SetActive(true);
    shown.push_back(effect);
  }
  Frames(2);
  for (size_t k = 0; k < shown.size(); ++k) {
    int particles = 0;
    for (auto* system : shown[k]->GetComponentsInChildren<engine::ParticleSystem>())
      particles += system->ParticleCount();
    EXPECT_GT(particles, 0) << "pool " << k + 1 << " shows something";
    EXPECT_TRUE(shown[k]->ActiveSelf());
  }
  // Long enough for the longest effect to end. Being inactive again makes each one the earliest
  // free copy of its pool, so the next request returns the same object.
  Seconds(4);
  for (size_t k = 0; k < shown.size(); ++k) {
    EXPECT_FALSE(shown[k]->ActiveSelf()) << "pool " << k + 1;
    EXPECT_EQ(Pool().GetObject(static_cast<int>(k) + 1), shown[k]) << "back in its pool";
  }
}

TEST_F(ObjectPoolerTest, UnknownPoolTemplateIsRefusedByName) {
  try {
    // kPoolCount is the first id past the valid range. The expected message holds that number, so
    // a change in the count of pools also changes the text below.
    PooledEffects::Template(ObjectPooler::kPoolCount);
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("effect pool 15"), std::string::npos) << e.what();
  }
}
