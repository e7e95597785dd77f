/*
 * Checks what hits on an enemy's arms, feet, body, head and root cost it, and what its death sets
 * off. The tests call the enemy's hit methods directly instead of firing ropes, then read its
 * flags and points, the number of pooled effects in use and the game's kill counts. Table-driven
 * tests call Fresh before each case, because the expected effect counts cover one case alone.
 * Delayed results such as the kill report and the body's removal are reached by running the scene
 * for a set time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyRandomWeapon.h"
#include "game/player/LockedRope.h"
#include "tests/game/enemies/EnemyFixture.h"

using namespace engine;
using namespace game;

namespace enemytest {
namespace {

using P = EnemyBody;

class EnemyDamageTest : public EnemyFixture {
 protected:
  // The floor has to be there before the enemy spawns on it, and the short run takes the enemy
  // through its first frames before a hit lands.
  Enemy* Ready(int id = EnemyData::kThug, EnemyKind kind = EnemyKind::Grunt) {
    Floor();
    Enemy* enemy = SpawnEnemy({0, 0, 0}, id, kind);
    Run(0.2);
    return enemy;
  }
  // Expects the weapon to be the first child of the hand part; nothing here checks for a missing
  // child or component.
  static EnemyRandomWeapon& Weapon(const Enemy& enemy, int hand) {
    return *Part(enemy, hand).GetTransform().GetChild(0)->GetGameObject().GetComponent<EnemyRandomWeapon>();
  }
  // Tag and name come from the part itself, so the entry alone decides which arm and which segment
  // is hit.
  void HandHit(Enemy& enemy, int entry) {
    GameObject& part = Part(enemy, entry);
    enemy.HandHit(&part, part.Tag(), part.Name(), Color::Red());
  }
  void FootHit(Enemy& enemy, int entry) {
    GameObject& part = Part(enemy, entry);
    enemy.FootHit(&part, part.Tag(), part.Name(), Color::Red());
  }
};

TEST_F(EnemyDamageTest, HandHitsDropTheWeaponOfThatArmFromTheHitSegmentOutwards) {
  struct Case {
    int id;
    std::vector<int> hits;
    bool cutLowerArm;  // the right arm's lower joint is missing: the walk ends there
    bool rightDropped, leftDropped;
    int emotes;
  };
  // The segments of an arm share one count. A heavy's first hit on the right hand leaves a point,
  // so nothing drops; the second, on the upper right arm, spends it and the right weapon falls. A
  // thug's arm is spent by a single hit.
  const Case cases[] = {
      {EnemyData::kThug, {P::kUpperRightArm}, false, true, false, 1},
      {EnemyData::kThug, {P::kRightHand}, false, true, false, 1},
      {EnemyData::kThug, {P::kLowerLeftArm}, false, false, true, 1},
      {EnemyData::kThug, {P::kUpperRightArm}, true, false, false, 1},
      {EnemyData::kHeavy, {P::kRightHand}, false, false, false, 0},
      {EnemyData::kHeavy, {P::kRightHand, P::kUpperRightArm}, false, true, false, 1},
      // Each hand has its own points: one hit on each spends neither.
      {EnemyData::kHeavy, {P::kRightHand, P::kLeftHand}, false, false, false, 0},
      // A spent hand reacts again to every further hit.
      {EnemyData::kThug, {P::kRightHand, P::kRightHand}, false, true, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.id << " hits " << testing::PrintToString(c.hits)
                                    << (c.cutLowerArm ? " cut lower arm" : ""));
    Fresh();
    Enemy* enemy = Ready(c.id);
    // Index 1 is the lower arm, between the upper arm and the hand. A hit on the upper arm walks
    // outwards, meets the null and stops before the hand, so the weapon stays although the emote
    // still shows. It must be cleared before the hits, which do the walking.
    if (c.cutLowerArm) enemy->handR[1] = nullptr;
    for (int entry : c.hits) HandHit(*enemy, entry);
    // Both weapons are checked in each case, so a hit that drops the other arm's weapon fails too.
    EXPECT_EQ(Weapon(*enemy, P::kRightHand).release, c.rightDropped);
    EXPECT_EQ(Weapon(*enemy, P::kLeftHand).release, c.leftDropped);
    EXPECT_EQ(InUse(ObjectPooler::kHitEmote), c.emotes);
    EXPECT_FALSE(enemy->dead);
  }
}

TEST_F(EnemyDamageTest, AFootKillsOnlyOnceBothFeetHaveBeenHit) {
  struct Case {
    int id;
    std::vector<int> hits;
    int deadAfter;  // hits until death, 0 for none
  };
  // A thug survives two hits on the same leg, because the other was never touched, and also one
  // hit on each. The third hit kills, whichever foot takes it. A skeleton already dies on the
  // second hit, one on each foot.
  const Case cases[] = {
      {EnemyData::kThug, {P::kRightFoot, P::kLowerRightLeg}, 0},
      {EnemyData::kThug, {P::kRightFoot, P::kLeftFoot, P::kUpperLeftLeg}, 3},
      {EnemyData::kThug, {P::kRightFoot, P::kLeftFoot, P::kRightFoot}, 3},
      {EnemyData::kSkeleton, {P::kLeftFoot, P::kRightFoot}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.id << ", " << c.hits.size() << " hits");
    Fresh();
    // The kind stays at its default, so the cases differ in the enemy's data, not in its build.
    Enemy* enemy = Ready(c.id);
    int deadAfter = 0;
    for (size_t k = 0; k < c.hits.size(); ++k) {
      FootHit(*enemy, c.hits[k]);
      // Keeps the first fatal hit, counted from one; later hits on the dead enemy must not
      // overwrite it.
      if (enemy->dead && deadAfter == 0) deadAfter = static_cast<int>(k) + 1;
    }
    EXPECT_EQ(deadAfter, c.deadAfter);
    if (c.deadAfter == 0) {
      EXPECT_EQ(InUse(ObjectPooler::kHitEmote), 1);  // the spent foot's emote
    }
  }
}

TEST_F(EnemyDamageTest, BodyAndHeadHitsKillWhenTheirPointsRunOut) {
  struct Case {
    int id;
    bool head;
    int hitsToDie;
  };
  for (Case c : {Case{EnemyData::kThug, false, 2}, Case{EnemyData::kHeavy, false, 4},
                 Case{EnemyData::kThug, true, 1}, Case{EnemyData::kHeavy, true, 2}}) {
    SCOPED_TRACE(testing::Message() << "kind " << c.id << (c.head ? " head" : " body"));
    Fresh();
    Enemy* enemy = Ready(c.id);
    for (int k = 1; k <= c.hitsToDie; ++k) {
      // Asserting life before each hit pins the exact number: a heavy must be alive before its
      // fourth body hit and dead after it, so dying one hit early fails here.
      EXPECT_FALSE(enemy->dead);
      if (c.head)
        enemy->HeadShot(&Part(*enemy, P::kHead), nullptr, Color::Red());
      else
        enemy->Hit(&Part(*enemy, P::kBody), nullptr, Color::Red());
    }
    EXPECT_TRUE(enemy->dead);
    int headShots = 0;
    // The effect may come from any pool in this range, so the whole range is summed. A heavy's
    // head takes two hits, yet one effect is expected, not one per hit.
    for (int pool = ObjectPooler::kFirstHeadShotEffect; pool <= ObjectPooler::kLastHeadShotEffect; ++pool)
      headShots += InUse(pool);
    EXPECT_EQ(headShots, c.head ? 1 : 0);
    // Every body hit shows emote 5; further hits on the dead enemy change nothing.
    EXPECT_EQ(InUse(ObjectPooler::kHitEmote), c.head ? 0 : c.hitsToDie);
    // Read after death, so the two extra hits below must leave the points exactly as they were.
    const int body = enemy->BodyHp, head = enemy->HeadHp;
    enemy->Hit(&Part(*enemy, P::kBody), nullptr, Color::Red());
    enemy->HeadShot(&Part(*enemy, P::kHead), nullptr, Color::Red());
    EXPECT_EQ(enemy->BodyHp, body);
    EXPECT_EQ(enemy->HeadHp, head);
  }
}

TEST_F(EnemyDamageTest, HitsShowSparksInTheRopesColourAndBoneDustOnASkeleton) {
  for (bool skeleton : {false, true}) {
    SCOPED_TRACE(skeleton ? "skeleton" : "thug");
    Fresh();
    Enemy* enemy = skeleton ? Ready(EnemyData::kSkeleton, EnemyKind::Skeleton) : Ready();
    EXPECT_EQ(enemy->Skeleton, skeleton);
    HandHit(*enemy, P::kUpperLeftArm);
    FootHit(*enemy, P::kUpperLeftLeg);
    // One arm hit and one leg hit give two sparks on either enemy; the dust comes on top of them,
    // not in their place.
    EXPECT_EQ(InUse(ObjectPooler::kHitEffect), 2);
    EXPECT_EQ(InUse(ObjectPooler::kSkeletonEffect), skeleton ? 2 : 0);
  }
}

TEST_F(EnemyDamageTest, ARootHitHoldsBothHandsToThePelvisForASecondWithoutCostingPoints) {
  Enemy* enemy = Ready(EnemyData::kThug);
  APRController& apr = *enemy->GetGameObject().GetComponent<APRController>();
  enemy->HitRoot();
  // Two is a thug's full body count, as two body hits kill it.
  EXPECT_EQ(enemy->BodyHp, 2);
  EXPECT_EQ(InUse(ObjectPooler::kRootEmote), 1);
  ASSERT_TRUE(apr.rightHandChizJoint);
  ASSERT_TRUE(apr.leftHandChizJoint);
  EXPECT_EQ(apr.rightHandChizJoint->ConnectedBody(), enemy->rb[P::kRoot].Get());
  EXPECT_EQ(apr.rightHandChizJoint->ConnectedAnchor(), Vec3(0.41f, 0.69f, 0));
  EXPECT_EQ(apr.leftHandChizJoint->Anchor(), Vec3(0, -0.5f, 0));
  // The joints must last 0.9 s and be gone by 1.1 s, which brackets the one-second hold with room
  // for frame steps.
  Run(0.9);
  EXPECT_TRUE(apr.rightHandChizJoint);
  Run(0.2);
  EXPECT_FALSE(apr.rightHandChizJoint);
  EXPECT_FALSE(apr.leftHandChizJoint);
  // Without the hand joints nothing is held.
  enemy->handR[2] = nullptr;
  enemy->handL[2] = nullptr;
  enemy->HitRoot();
  EXPECT_FALSE(apr.rightHandChizJoint);
}

TEST_F(EnemyDamageTest, TheDeathSequenceReportsOneKillForTwoCausesAndRemovesTheBodyLater) {
  Floor();
  Enemy* enemy = SpawnEnemy({0, 0, 0}, EnemyData::kHeavy, EnemyKind::Heavy, 1);
  Run(0.2);
  ASSERT_EQ(game->EnemyOnFloor[1], 1);
  // The enemy is destroyed before the test ends. The handle turns false then, whereas the raw
  // pointer would dangle.
  Handle<GameObject> object = &enemy->GetGameObject();
  APRController& apr = *object->GetComponent<APRController>();
  const Color before = enemy->renderers[P::kBody]->GetMaterial()->GetColor();
  // A blast and a head shot in the same frame.
  enemy->MassiveImpact();
  // Two head shots are enough to kill a living heavy. If the blast did not mark it dead at once,
  // they would start a second death and the kill would be counted twice.
  enemy->HeadShot(&Part(*enemy, P::kHead), nullptr, Color::Red());
  enemy->HeadShot(&Part(*enemy, P::kHead), nullptr, Color::Red());
  EXPECT_TRUE(enemy->dead);
  EXPECT_TRUE(apr.dead);
  EXPECT_FALSE(apr.Enabled());
  EXPECT_TRUE(apr.isRagdoll);
  EXPECT_TRUE(Weapon(*enemy, P::kRightHand).release);
  EXPECT_TRUE(Weapon(*enemy, P::kLeftHand).release);
  // At 0.9 s the body is already grey but the kill is not yet reported; that happens before 1.1 s,
  // and emptying the floor then opens the way on.
  Run(0.9);
  EXPECT_EQ(game->EnemyDown, 0);
  EXPECT_NE(enemy->renderers[P::kBody]->GetMaterial()->GetColor(), before);
  EXPECT_EQ(enemy->renderers[P::kBody]->GetMaterial()->GetColor(), Color(0.5f, 0.5f, 0.5f, 1));
  Run(0.2);
  EXPECT_EQ(game->EnemyDown, 1);
  EXPECT_EQ(game->EnemyOnFloor[1], 0);
  EXPECT_TRUE(game->MoveOnNext[1]);
  // The body bounces while it waits for its removal.
  float highest = 0;
  // This reaches 7.8 s after the blast, and the next run reaches 8.0 s, by when the body is gone.
  // The callback reads the enemy, so this run has to end before the removal.
  Run(6.7, [&] { highest = std::max(highest, enemy->rb[P::kBody]->Velocity().y); });
  EXPECT_GT(highest, 1.0f);
  EXPECT_TRUE(object);
  Run(0.2);
  EXPECT_FALSE(object);
  EXPECT_EQ(game->EnemyDown, 1);
}

TEST_F(EnemyDamageTest, ABlastOnADeadEnemyOnlySilencesIt) {
  Enemy* enemy = Ready();
  enemy->Hit(&Part(*enemy, P::kBody), nullptr, Color::Red());
  enemy->Hit(&Part(*enemy, P::kBody), nullptr, Color::Red());
  ASSERT_TRUE(enemy->dead);
  // The sound must be playing here, or its silence after the blast would prove nothing.
  EXPECT_TRUE(enemy->audioSource->IsPlaying());
  enemy->MassiveImpact();
  EXPECT_TRUE(enemy->_barrelImpact);
  EXPECT_FALSE(enemy->audioSource->IsPlaying());
  // Long enough for the delayed kill report, so a second one started by the blast would show in
  // the count.
  Run(1.1);
  EXPECT_EQ(game->EnemyDown, 1);
}

TEST_F(EnemyDamageTest, ADeadEnemyHasItsHandsTiedButTheBossDoesNot) {
  for (bool boss : {false, true}) {
    SCOPED_TRACE(boss ? "boss" : "thug");
    Fresh();
    Enemy* enemy = boss ? Ready(EnemyData::kBoss, EnemyKind::Boss) : Ready();
    EXPECT_EQ(enemy->isBoss, boss);
    enemy->MassiveImpact();
    EXPECT_EQ(InUse(ObjectPooler::kTieUpEffect), boss ? 0 : 1);
    // Gives the ties time to pull the hands in before the distance is measured.
    Run(1);
    const auto ties = enemy->GetGameObject().GetComponentsInChildren<LockedRope>();
    EXPECT_EQ(ties.size(), boss ? 0u : 4u);
    for (const LockedRope* tie : ties)
      EXPECT_TRUE(tie->jointObject->ActiveSelf()) << "each tie hangs a weight";
    const APRController& apr = *enemy->GetGameObject().GetComponent<APRController>();
    // A tied right hand ends within 0.1 of its tie point, while the boss's stays more than 0.2
    // away; the space between the limits keeps the two outcomes distinct.
    const float gap =
        Vec3::Distance(enemy->rb[P::kRightHand]->Position(), apr.testChiz1->GetTransform().Position());
    if (boss)
      EXPECT_GT(gap, 0.2f);
    else
      EXPECT_LT(gap, 0.1f);
  }
}

}  // namespace
}  // namespace enemytest
