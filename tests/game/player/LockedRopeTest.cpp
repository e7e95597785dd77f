/*
 * Checks the rope bindings that hang on an enemy after a hit: their weights, their colour, their
 * hold on a part and their way back to the pool. Bind ties a copy of a numbered template to the
 * given part, taken from the level's BindingPool while that has one free and built otherwise. The
 * binding follows its part and goes when the part is deactivated or destroyed. Tests with a pool
 * create it before the enemy, because Standing runs the time in which the pool fills. Timed
 * effects are read just before and just after they are due.
 */
#include <gtest/gtest.h>

#include "content/prefabs/EnemyPrefab.h"
#include "content/prefabs/PooledEffects.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/rope/ParticleAttachment.h"
#include "engine/rope/Rope.h"
#include "game/enemies/APRController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/player/BindingPool.h"
#include "game/player/LockedRope.h"
#include "tests/game/player/RopeFixture.h"

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Vec3;
using game::LockedRope;
using game::PooledEffects;

namespace {

// Template numbers, which also name the slot in the pool. The first is bound here with a weight or
// without, the second without.
constexpr int kBodyBinding = 1;
constexpr int kLimbBinding = 2;

class LockedRopeTest : public ropetest::RopeFixture {
 protected:
  game::Enemy* Standing() {
    Floor();
    game::Enemy* enemy = SpawnEnemy({0, 0, 0});
    Run(0.2);
    return enemy;
  }
  static GameObject& Body(const game::Enemy& enemy) { return Part(enemy, game::EnemyBody::kBody); }
  // Template and number have to belong together, as the number decides which free copies of the
  // pool are used.
  static LockedRope* Bind(int binding, GameObject& part, bool joint) {
    return LockedRope::Bind(PooledEffects::BindingTemplate(binding), binding, &part, 0, Color::Green(),
                            joint);
  }
  static float StepDuration(const game::Enemy& enemy) { return enemy.apr->StepDuration; }
  // The level's binding pool, filled on the next frame with `amount` copies of each template.
  static game::BindingPool& Pool(int amount) {
    // The two lists run in parallel, so an entry's index is the number that Bind and FreeCount
    // take.
    auto* pool = GameObject::Create("BindingPool")->AddComponent<game::BindingPool>();
    for (int index = 0; index < PooledEffects::kBindingCount; ++index) {
      pool->templates.push_back(PooledEffects::BindingTemplate(index));
      pool->amount.push_back(amount);
    }
    return *pool;
  }
  // The rope component sits on a child of the copied template; the parent is what gets moved,
  // pooled or destroyed as a whole.
  static GameObject& Root(const LockedRope& binding) {
    return binding.GetTransform().Parent()->GetGameObject();
  }
};

TEST_F(LockedRopeTest, BodyWeightsWeighOneThenThreeAndAHalfAndAreRelievedToTwoAndAHalfSlowingTheEnemy) {
  game::Enemy* enemy = Standing();
  const float steps = StepDuration(*enemy);
  LockedRope* first = Bind(kBodyBinding, Body(*enemy), true);
  LockedRope* second = Bind(kBodyBinding, Body(*enemy), true);
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->jointObject->ActiveSelf());
  // The weight grows by 2.5 with the second binding: 1, then 3.5. The enemy's jointForce starts
  // from 1 and takes a step of 2.5 for either, 1 + 2.5 + 2.5 = 6.
  EXPECT_FLOAT_EQ(first->JointRB->Mass(), 1);
  EXPECT_FLOAT_EQ(second->JointRB->Mass(), 3.5f);
  EXPECT_FLOAT_EQ(enemy->jointForce, 6);
  EXPECT_EQ(first->fixedJoint->ConnectedBody(), enemy->rb[game::EnemyBody::kBody].Get());
  EXPECT_EQ(first->enemy.Get(), enemy);
  ASSERT_GE(first->t.size(), static_cast<size_t>(LockedRope::kHeldAttachments));
  for (size_t k = 0; k < LockedRope::kHeldAttachments; ++k)
    EXPECT_EQ(first->t[k]->Target(), &Body(*enemy).GetTransform()) << "attachment " << k;

  // The relief falls between 3.4 and 3.6 s after binding, so the first read still shows the old
  // masses. It sets a mass of 2.5 rather than taking some off: the first weight goes up from 1.
  Run(3.4);
  EXPECT_FLOAT_EQ(second->JointRB->Mass(), 3.5f);
  EXPECT_FLOAT_EQ(StepDuration(*enemy), steps);
  Run(0.2);
  EXPECT_FLOAT_EQ(first->JointRB->Mass(), 2.5f);
  EXPECT_FLOAT_EQ(second->JointRB->Mass(), 2.5f);
  EXPECT_NEAR(StepDuration(*enemy), steps + 2 * 0.05f, 1e-5f) << "each relieved weight slows the steps";
}

TEST_F(LockedRopeTest, ALimbBindingHangsNoWeightAndDoesNotSlowTheEnemy) {
  game::Enemy* enemy = Standing();
  const float steps = StepDuration(*enemy);
  GameObject& hand = Part(*enemy, game::EnemyBody::kRightHand);
  LockedRope* binding = Bind(kLimbBinding, hand, false);
  ASSERT_TRUE(binding);
  Run(0.1);
  EXPECT_FALSE(binding->jointObject->ActiveSelf());
  EXPECT_FLOAT_EQ(enemy->jointForce, 1);
  EXPECT_EQ(binding->t[0]->Target(), &hand.GetTransform());
  EXPECT_EQ(binding->RopeRenderer->GetMaterial()->GetColor(), Color::Green())
      << "tweened to the rope's colour";
  // Runs past the time at which a weighted binding would have slowed the steps.
  Run(4);
  EXPECT_FLOAT_EQ(StepDuration(*enemy), steps);
}

TEST_F(LockedRopeTest, ABindingGoesWithinASecondOfItsPartsDeactivationOrDestruction) {
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
    // A binding's root goes under the parent of its part, so destroying the part does not take the
    // binding along; it has to notice by itself. The holder gives the part such a parent.
    GameObject* holder = GameObject::Create("Holder");
    GameObject* part = GameObject::Create("Part", &holder->GetTransform());
    part->GetTransform().SetPosition({0, 3, 0});
    Handle<GameObject> binding = &Bind(kLimbBinding, *part, false)->GetGameObject();
    Handle<GameObject> root = &binding->GetTransform().Parent()->GetGameObject();
    Run(2.3);
    ASSERT_TRUE(root) << "it stays while its part is there";
    if (destroy)
      engine::Destroy(part);
    else
      part->SetActive(false);
    Run(1.0);
    EXPECT_FALSE(root);
    EXPECT_FALSE(binding);
    // The scene is not reset between the two rounds, so the objects of a round are cleared by
    // hand.
    engine::Destroy(holder);
  }
}

// A pooled binding comes back when its part goes and is taken again as the template left it: its weight
// off and under the rope at its place, its colour tweened afresh, its knot on the new part.
TEST_F(LockedRopeTest, APooledBindingReturnsWhenItsPartGoesAndIsReusedAsNew) {
  // Must come before Standing, whose 0.2 s let the pool fill, or the count below would be read too
  // early.
  game::BindingPool& pool = Pool(1);
  game::Enemy* enemy = Standing();
  ASSERT_EQ(pool.FreeCount(kBodyBinding), 1u);
  // A plain copy made outside the pool, used to learn where the template keeps its weight without
  // changing the pool's count.
  GameObject* model = engine::Instantiate(PooledEffects::BindingTemplate(kBodyBinding));
  const Vec3 weightRest = model->GetTransform()
                              .GetChild(0)
                              ->GetGameObject()
                              .GetComponent<LockedRope>()
                              ->jointObject->GetTransform()
                              .LocalPosition();
  LockedRope* first = Bind(kBodyBinding, Body(*enemy), true);
  ASSERT_TRUE(first);
  EXPECT_EQ(pool.FreeCount(kBodyBinding), 0u) << "the copy came from the pool";
  Run(1.0);
  // Without this shift the later check of the weight's place would pass even if nothing had been
  // put back.
  ASSERT_GT(Vec3::Distance(first->jointObject->GetTransform().LocalPosition(), weightRest), 1e-3f)
      << "the weight hangs under the body, away from where the template has it";
  Body(*enemy).SetActive(false);
  Run(1.1);
  EXPECT_EQ(pool.FreeCount(kBodyBinding), 1u);
  EXPECT_EQ(Root(*first).GetTransform().Parent(), &pool.GetTransform());
  EXPECT_FALSE(Root(*first).ActiveSelf());
  EXPECT_FALSE(first->jointObject->ActiveSelf());
  EXPECT_LT(Vec3::Distance(first->jointObject->GetTransform().LocalPosition(), weightRest), 1e-6f);
  EXPECT_EQ(first->RopeRenderer->GetMaterial()->GetColor(), Color::White());

  GameObject* holder = GameObject::Create("Holder");
  GameObject* part = GameObject::Create("Part", &holder->GetTransform());
  part->GetTransform().SetPosition({3, 2, 0});
  LockedRope* again = Bind(kBodyBinding, *part, false);
  EXPECT_EQ(again, first) << "the same copy, reused";
  EXPECT_EQ(Root(*again).GetTransform().Parent(), &holder->GetTransform());
  EXPECT_FALSE(again->jointObject->ActiveSelf()) << "no weight without a joint";
  for (size_t k = 0; k < LockedRope::kHeldAttachments; ++k)
    EXPECT_EQ(again->t[k]->Target(), &part->GetTransform()) << "attachment " << k;
  Run(0.1);
  EXPECT_EQ(again->RopeRenderer->GetMaterial()->GetColor(), Color::Green());
  Run(1.0);
  const auto& particles = again->GetGameObject().GetComponent<engine::Rope>()->Positions();
  ASSERT_FALSE(particles.empty());
  EXPECT_LT(Vec3::Distance(particles[0], {3, 2, 0}), 0.3f) << "the knot is on the new part";
}

// An enemy's removal hands its bindings, the tie-up's and the hits', back to the pool rather than
// destroying them; an empty pool builds what a hit needs.
TEST_F(LockedRopeTest, ARemovedEnemysBindingsGoBackToThePool) {
  game::BindingPool& pool = Pool(4);
  game::Enemy* enemy = Standing();
  enemy->FullLockTemplate = PooledEffects::BindingTemplate(PooledEffects::kTieUpBinding);
  enemy->FullLockKind = PooledEffects::kTieUpBinding;
  // The pool holds four, so the fifth binding is built on the spot. It is returned like the
  // others, and the free count ends at 5, one above the start.
  for (int k = 0; k < 5; ++k) ASSERT_TRUE(Bind(kLimbBinding, Body(*enemy), false));
  EXPECT_EQ(pool.FreeCount(kLimbBinding), 0u);
  Handle<game::Enemy> alive = enemy;
  enemy->StartDead();
  Run(0.1);
  EXPECT_EQ(pool.FreeCount(PooledEffects::kTieUpBinding), 0u) << "the tie-up took all four";
  Run(8.5);
  ASSERT_FALSE(alive) << "the enemy is gone";
  EXPECT_EQ(pool.FreeCount(PooledEffects::kTieUpBinding), 4u);
  EXPECT_EQ(pool.FreeCount(kLimbBinding), 5u) << "the one built in play is kept too";
}

TEST_F(LockedRopeTest, TheRopeHangsFromItsPartAndFollowsIt) {
  GameObject* holder = GameObject::Create("Holder");
  GameObject* part = GameObject::Create("Part", &holder->GetTransform());
  part->GetTransform().SetPosition({0, 3, 0});
  LockedRope* binding = Bind(kLimbBinding, *part, false);
  Run(0.5);
  // Moved after the rope has been tied, so a knot that kept to the place where it was made would
  // fail.
  part->GetTransform().SetPosition({2, 4, 0});
  Run(1.5);
  const auto& particles = binding->GetGameObject().GetComponent<engine::Rope>()->Positions();
  ASSERT_FALSE(particles.empty());
  EXPECT_LT(Vec3::Distance(particles[0], {2, 4, 0}), 0.3f) << "the knot is on the part";
  EXPECT_LT(particles.back().y, 3.8f) << "the rest hangs";
}

TEST_F(LockedRopeTest, TheTieUpHangsFourRedWeightedBindingsOnTheBody) {
  game::Enemy* enemy = Standing();
  enemy->FullLockTemplate = PooledEffects::BindingTemplate(PooledEffects::kTieUpBinding);
  // Noted before CatchUp and compared with no frame in between, because a moving body would shift
  // the reference.
  const Vec3 body = Body(*enemy).GetTransform().Position();
  enemy->CatchUp();
  const auto bindings = Bindings(enemy->GetTransform(), "TieUpBinding");
  ASSERT_EQ(bindings.size(), 4u);
  const float heights[] = {-1.5f, -1.0f, -0.5f, 0.0f};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_LT(Vec3::Distance(bindings[k]->GetTransform().Position(), body + Vec3(0, heights[k], -0.5f)),
              1e-4f);
    auto* rope = bindings[k]->GetTransform().GetChild(0)->GetGameObject().GetComponent<LockedRope>();
    EXPECT_TRUE(rope->jointObject->ActiveSelf());
    // Masses of 1, 3.5, 6 and 8.5: the tie-up ropes grow by the same 2.5 as bindings from single
    // hits.
    EXPECT_FLOAT_EQ(rope->JointRB->Mass(), 1 + 2.5f * static_cast<float>(k));
  }
  EXPECT_EQ(InUse(game::ObjectPooler::kTieUpEffect), 1);
  // The colour is tweened, so it is read a moment later than the masses, which are set at once.
  Run(0.1);
  EXPECT_EQ(bindings[0]
                ->GetTransform()
                .GetChild(0)
                ->GetGameObject()
                .GetComponent<LockedRope>()
                ->RopeRenderer->GetMaterial()
                ->GetColor(),
            Color::Red());
}

}  // namespace
