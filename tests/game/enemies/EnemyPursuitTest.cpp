#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "game/enemies/BossActions.h"
#include "game/enemies/EnemyBody.h"
#include "tests/game/enemies/EnemyFixture.h"

using namespace engine;
using namespace game;

namespace enemytest {
namespace {

using P = EnemyBody;

class EnemyPursuitTest : public EnemyFixture {
 protected:
  Enemy* Waiting(int id = EnemyData::kThug, EnemyKind kind = EnemyKind::Grunt) {
    Floor({0, 0, 0}, {60, 1, 60});
    Enemy* enemy = SpawnEnemy({0, 0, 0}, id, kind);
    Follow(*enemy).maxDistance = 10;
    return enemy;
  }
  static APRController& Apr(const Enemy& enemy) {
    return *enemy.GetGameObject().GetComponent<APRController>();
  }
  static GameObject& Stars(const Enemy& enemy) { return *Apr(enemy).GetStunEffect(); }
  // Counts the plays of the enemy's voice over `seconds`: each play starts its clip from the beginning.
  int Plays(const Enemy& enemy, double seconds) {
    const AudioSource& voice = *enemy.audioSource;
    int plays = 0;
    bool was = voice.IsPlaying();
    float last = voice.Time();
    Run(seconds, [&] {
      const bool now = voice.IsPlaying();
      if (now && (!was || voice.Time() < last)) ++plays;
      was = now;
      last = voice.Time();
    });
    return plays;
  }
};

TEST_F(EnemyPursuitTest, PursuesOnceThePlayerComesIntoRange) {
  Enemy* enemy = Waiting();
  Run(1.5);
  EXPECT_FALSE(Follow(*enemy).follow);
  EXPECT_TRUE(Apr(*enemy).lockOnBool);
  EXPECT_EQ(Apr(*enemy).PLAYER.Get(), player);
  player->GetTransform().SetPosition({0, 0.9f, -9});
  Run(0.35);
  EXPECT_TRUE(Follow(*enemy).follow);
  EXPECT_TRUE(Apr(*enemy).MoveOn);
  EXPECT_FALSE(Follow(*enemy).Enabled());
  EXPECT_TRUE(enemy->initFalling);
  EXPECT_TRUE(enemy->audioSource->IsPlaying());  // the yell
}

// A pursuit delay (LEVEL 1's enemies) keeps the enemy where it stands until the player has been within
// range that long; the time counts from the first check that sees the player there.
TEST_F(EnemyPursuitTest, APursuitDelayWaitsUntilThePlayerHasBeenInRangeThatLong) {
  Enemy* enemy = Waiting();
  Follow(*enemy).pursuitDelay = 3;
  Run(1.5);
  player->GetTransform().SetPosition({0, 0.9f, -9});
  Run(2.5);
  EXPECT_FALSE(Follow(*enemy).follow);
  EXPECT_FALSE(Apr(*enemy).MoveOn);
  Run(0.6);
  EXPECT_TRUE(Follow(*enemy).follow);
  EXPECT_TRUE(Apr(*enemy).MoveOn);
}

TEST_F(EnemyPursuitTest, AStunDuringTheRangeWatchDelaysThePursuitUntilItEnds) {
  Enemy* enemy = Waiting();
  Run(1.5);
  Apr(*enemy).MoveStress();
  EXPECT_TRUE(Stars(*enemy).ActiveSelf());
  EXPECT_TRUE(enemy->initFalling);
  player->GetTransform().SetPosition({0, 0.9f, -9});
  Run(2);
  Apr(*enemy).MoveStress();  // a second blast during the stun adds nothing
  Run(1.8);
  EXPECT_FALSE(Follow(*enemy).follow);
  EXPECT_TRUE(Apr(*enemy).inStress);
  Run(0.6);
  EXPECT_FALSE(Apr(*enemy).inStress);
  EXPECT_FALSE(Stars(*enemy).ActiveSelf());
  EXPECT_TRUE(Follow(*enemy).follow);
  EXPECT_TRUE(Apr(*enemy).MoveOn);
}

TEST_F(EnemyPursuitTest, AStunDuringThePursuitStopsTheWalkAndItYellsWhenItWalksOn) {
  Enemy* enemy = Waiting();
  player->GetTransform().SetPosition({0, 0.9f, -9});
  Run(1.5);
  ASSERT_TRUE(Follow(*enemy).follow);
  Run(2);  // past the start's yells
  Apr(*enemy).MoveStress();
  EXPECT_FALSE(Apr(*enemy).MoveOn);
  EXPECT_FALSE(Apr(*enemy).lockOnBool);
  EXPECT_EQ(Plays(*enemy, 3.9), 0);
  EXPECT_EQ(Plays(*enemy, 0.2), 1);
  EXPECT_TRUE(Apr(*enemy).MoveOn);
  EXPECT_TRUE(Apr(*enemy).lockOnBool);
  // A blast after the stun stuns again.
  Apr(*enemy).MoveStress();
  EXPECT_TRUE(Apr(*enemy).inStress);
}

// Standing still through its stun is not being stuck: whenever the stun falls in the stuck check's
// seconds, the enemy walks on afterwards.
TEST_F(EnemyPursuitTest, AStunnedPursuerWalksOnInsteadOfBeingCountedStuck) {
  for (float offset : {0.0f, 0.25f, 0.5f, 0.75f}) {
    SCOPED_TRACE(offset);
    Fresh();
    Enemy* enemy = Waiting();
    player->GetTransform().SetPosition({0, 0.9f, -30});
    Follow(*enemy).maxDistance = 40;
    Run(1.5);
    ASSERT_TRUE(Follow(*enemy).follow);
    Run(1.5 + static_cast<double>(offset));
    Apr(*enemy).MoveStress();
    Run(5);
    EXPECT_FALSE(enemy->dead);
    EXPECT_TRUE(Apr(*enemy).MoveOn);
  }
}

TEST_F(EnemyPursuitTest, KindThreeKeepsYellingInTwoSeriesUntilItIsDown) {
  struct Case {
    int id;
    int minPlays, maxPlays;
  };
  // Over 20 s: two series of one yell every 5 to 7 s, against none after the start for a thug. The two
  // series start in one frame, so a yell of each may fall on the same frame and be heard as one: at
  // least two yells, at most eight.
  for (Case c : {Case{EnemyData::kShouter, 2, 8}, Case{EnemyData::kThug, 0, 0}}) {
    SCOPED_TRACE(c.id);
    Fresh();
    Floor({0, 0, 0}, {200, 1, 200});
    Enemy* enemy = SpawnEnemy({0, 0, 0}, c.id);
    Follow(*enemy).maxDistance = 100;
    player->GetTransform().SetPosition({0, 0.9f, -90});
    Run(2);
    ASSERT_TRUE(Follow(*enemy).follow);
    const int plays = Plays(*enemy, 20);
    EXPECT_GE(plays, c.minPlays);
    EXPECT_LE(plays, c.maxPlays);
    EXPECT_FALSE(enemy->dead);
    enemy->falling = true;
    EXPECT_EQ(Plays(*enemy, 8), 0);
  }
}

TEST_F(EnemyPursuitTest, TouchingThePlayerLosesWhileAliveAndNotOnceDown) {
  for (bool dead : {false, true}) {
    SCOPED_TRACE(dead ? "dead" : "alive");
    Fresh();
    Floor();
    Enemy* enemy = SpawnEnemy({0, 0, 0});
    Run(0.2);
    if (dead) enemy->MassiveImpact();
    Handle<GameObject> detector =
        &Part(*enemy, P::kBody).GetTransform().Find("PlayerDetector")->GetGameObject();
    player->GetTransform().SetPosition(enemy->rb[P::kBody]->Position() + Vec3(0, -0.2f, -0.2f));
    Run(0.1);
    EXPECT_EQ(game->loseGame, !dead);
    EXPECT_EQ(static_cast<bool>(detector), dead);
  }
}

TEST_F(EnemyPursuitTest, TheBossLeapsOnceWhenThePlayerComesNear) {
  Enemy* boss = Waiting(EnemyData::kBoss, EnemyKind::Boss);
  BossActions& actions = *boss->GetGameObject().GetComponent<BossActions>();
  player->GetTransform().SetPosition({0, 0.9f, -5});
  Run(1.9);
  EXPECT_FALSE(actions.jump);
  Run(0.2);
  EXPECT_TRUE(actions.jump);
  EXPECT_TRUE(Apr(*boss).jumpAxisUsed);
}

TEST_F(EnemyPursuitTest, ADeadBossDoesNotLeap) {
  Enemy* boss = Waiting(EnemyData::kBoss, EnemyKind::Boss);
  BossActions& actions = *boss->GetGameObject().GetComponent<BossActions>();
  Run(1);
  boss->MassiveImpact();
  player->GetTransform().SetPosition({0, 0.9f, -3});
  Run(2);
  EXPECT_FALSE(actions.jump);
  EXPECT_TRUE(Apr(*boss).isRagdoll) << "it stays down";
}

// Pursuing, the boss leaps at the player: well clear of the floor and on towards the player, and it
// lands on its feet.
TEST_F(EnemyPursuitTest, TheBossLeapReadsAsALeapTowardsThePlayer) {
  Enemy* boss = Waiting(EnemyData::kBoss, EnemyKind::Boss);
  APRController& apr = Apr(*boss);
  player->GetTransform().SetPosition({0, 0.9f, -7});
  Run(1.5);
  const float standing = Pelvis(apr).y;
  const float startZ = Pelvis(apr).z;
  float peak = 0;
  bool leapt = false;
  Run(2, [&] {
    leapt |= apr.inAir;
    peak = std::max(peak, Pelvis(apr).y - standing);
  });
  Run(2);
  std::printf("boss leap: %.2f m up, %.2f m on\n", static_cast<double>(peak),
              static_cast<double>(startZ - Pelvis(apr).z));
  EXPECT_TRUE(leapt);
  EXPECT_GT(peak, 0.8f);
  EXPECT_LT(peak, 2.5f);
  EXPECT_GT(startZ - Pelvis(apr).z, 1.0f) << "towards the player";
  EXPECT_FALSE(apr.inAir) << "landed";
  EXPECT_TRUE(apr.balanced);
  EXPECT_LT(Tilt(apr), 15.0f);
}

}  // namespace
}  // namespace enemytest
