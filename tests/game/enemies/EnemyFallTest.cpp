/*
 * Drives an enemy's fall into water and its end in the kill zone, partly by calling the probe and
 * trigger methods by hand and partly by letting physics run. Water probes raise a counter on the
 * enemy, the tenth in a row sets it falling and spawns a screaming cube, and only the kill zone or
 * a stuck pursuit marks it dead. Each test first runs the scene briefly or spawns afresh, because
 * the counter, the falling flag and the manager's tally carry over from step to step.
 */
#include <gtest/gtest.h>

#include "game/enemies/EnemyBody.h"
#include "game/enemies/FallDetector.h"
#include "game/enemies/FallingSoundCube.h"
#include "tests/game/enemies/EnemyFixture.h"

using namespace engine;
using namespace game;

namespace enemytest {
namespace {

using P = EnemyBody;

class EnemyFallTest : public EnemyFixture {};

TEST_F(EnemyFallTest, TenWaterProbesInARowStartTheFallAndGroundOrMissesDoNot) {
  // The enemy stands on one floor whose name says whether it is water.
  GameObject* floor = Floor();
  Enemy* enemy = SpawnEnemy({0, 0, 0});
  Run(0.2);
  floor->SetName("Water");
  // Nine is one short of the limit, so the count can still be read before the fall begins. A
  // single ground hit then resets it to 0, which is why the nine probes are repeated below.
  for (int k = 0; k < 9; ++k) enemy->IsGrounded();
  EXPECT_EQ(enemy->fallTest, 9);
  floor->SetName("Ground");
  enemy->IsGrounded();
  EXPECT_EQ(enemy->fallTest, 0);
  floor->SetName("Water");
  for (int k = 0; k < 9; ++k) enemy->IsGrounded();
  // A probe that finds nothing in the fall layers keeps the count.
  const int fallLayer = enemy->fallLayer;
  // A mask with only bit 20 set leaves out the floor's layer, so the probe meets nothing. The old
  // mask has to come back before the next call, which is the tenth water hit: 9 + 1 = 10 starts
  // the fall.
  enemy->fallLayer = 1 << 20;
  enemy->IsGrounded();
  EXPECT_EQ(enemy->fallTest, 9);
  EXPECT_FALSE(enemy->falling);
  enemy->fallLayer = fallLayer;
  enemy->IsGrounded();
  EXPECT_TRUE(enemy->falling);
  EXPECT_FALSE(enemy->dead);
  EXPECT_EQ(InUse(ObjectPooler::kWaterEmote), 1);
  ASSERT_TRUE(enemy->fallCube);
  const AudioSource& scream = *enemy->fallCube->GetComponent<AudioSource>();
  EXPECT_TRUE(scream.IsPlaying());
  EXPECT_GE(scream.Pitch(), 0.8f);
  EXPECT_LE(scream.Pitch(), 1.2f);
  // Falling: no more probes, and the scream fades out and goes.
  enemy->IsGrounded();
  EXPECT_EQ(enemy->fallTest, 10);
  // The handle is copied so that it can be tested after the cube is destroyed; it then reads as
  // false.
  Handle<GameObject> cube = enemy->fallCube;
  Run(3.1);
  EXPECT_FALSE(cube);
}

TEST_F(EnemyFallTest, TheBossScreamsLower) {
  GameObject* floor = Floor();
  floor->SetName("Water");
  Enemy* boss = SpawnEnemy({0, 0, 0}, EnemyData::kBoss, EnemyKind::Boss);
  Run(0.2);
  for (int k = 0; k < 10; ++k) boss->IsGrounded();
  ASSERT_TRUE(boss->fallCube);
  // The limit lies below 0.8, the lowest pitch accepted for an ordinary enemy, so the two voices
  // cannot overlap.
  EXPECT_LE(boss->fallCube->GetComponent<AudioSource>()->Pitch(), 0.65f);
}

TEST_F(EnemyFallTest, TheWaterWatchProbesEveryTenthOfASecondFromOneSecondOn) {
  GameObject* floor = Floor();
  floor->SetName("Water");
  Enemy* enemy = SpawnEnemy({0, 0, 0});
  Run(0.2);
  enemy->InAirBeforeFollow();
  enemy->InAirBeforeFollow();  // a second start changes nothing
  Run(0.95);
  EXPECT_EQ(enemy->fallTest, 0);
  Run(0.5);
  // By now 1.45 s have passed since the start, so probes at 1.0, 1.1, 1.2, 1.3 and 1.4 s give
  // about five, with one either way for frame timing. A second watch running alongside would give
  // about ten and break the upper limit.
  EXPECT_GE(enemy->fallTest, 4);
  EXPECT_LE(enemy->fallTest, 6);
  Run(1);
  EXPECT_TRUE(enemy->falling);
}

TEST_F(EnemyFallTest, TheKillZoneCountsTheBodyAndRemovesOrSparesOthers) {
  Floor();
  Enemy* enemy = SpawnEnemy({0, 0, 0});
  Run(0.2);
  auto* zone = GameObject::Create("KillZone")->AddComponent<FallDetector>();
  // A hand of an enemy vanishes; the enemy lives on until its body enters.
  GameObject& hand = Part(*enemy, P::kLeftHand);
  zone->OnTriggerEnter(*hand.GetComponent<Collider>());
  EXPECT_FALSE(hand.ActiveSelf());
  EXPECT_FALSE(enemy->dead);
  GameObject& body = Part(*enemy, P::kBody);
  zone->OnTriggerEnter(*body.GetComponent<Collider>());
  EXPECT_FALSE(body.ActiveSelf());
  EXPECT_TRUE(enemy->dead);

  // Three levels show which ancestor is switched off for a sphere: the grandparent goes inactive,
  // while the parent between them keeps its own active flag.
  GameObject* holder = GameObject::Create("Holder");
  GameObject* middle = GameObject::Create("Middle", &holder->GetTransform());
  GameObject* sphere = GameObject::Create(FallDetector::SphereC, &middle->GetTransform());
  GameObject* kept = GameObject::Create("Prop");
  kept->SetTag("Falling");
  Handle<GameObject> loose = GameObject::Create("Barrel piece");
  for (GameObject* o : {sphere, kept, loose.Get()}) o->AddComponent<BoxCollider>();
  zone->OnTriggerEnter(*sphere->GetComponent<Collider>());
  zone->OnTriggerEnter(*kept->GetComponent<Collider>());
  zone->OnTriggerEnter(*loose->GetComponent<Collider>());
  Frames(1);
  EXPECT_FALSE(holder->ActiveSelf());
  EXPECT_TRUE(middle->ActiveSelf());
  EXPECT_TRUE(kept->ActiveSelf());
  EXPECT_FALSE(loose);
}

TEST_F(EnemyFallTest, AnEnemyFallingIntoTheKillZoneIsCountedOnce) {
  GameObject* zone = GameObject::Create("KillZone");
  zone->GetTransform().SetPosition({0, -4, 0});
  // The box is 2 high around y = -4, so its top is at -3. There is no floor in this test, and the
  // enemy drops straight into it.
  auto* box = zone->AddComponent<BoxCollider>();
  box->SetSize({40, 2, 40});
  box->SetTrigger(true);
  zone->AddComponent<FallDetector>();
  Enemy* enemy = SpawnEnemy({0, 0, 0});
  Run(3.5);
  EXPECT_TRUE(enemy->dead);
  // Further body parts may enter during this second, and the tally must still stay at one.
  Run(1);
  EXPECT_EQ(game->EnemyDown, 1);
}

TEST_F(EnemyFallTest, APursuerHeldInPlaceIsCountedDownAfterFourQuietSeconds) {
  struct Case {
    float speed;
    bool stuck;
  };
  for (Case c : {Case{0, true}, Case{1.5f, false}}) {
    SCOPED_TRACE(c.speed);
    Fresh();
    Floor({0, 0, 0}, {60, 1, 60});
    Enemy* enemy = SpawnEnemy({0, 0, 0});
    enemy->GetGameObject().GetComponent<APRController>()->moveSpeed = c.speed;
    player->GetTransform().SetPosition({0, 0.9f, -25});
    Follow(*enemy).maxDistance = 100;
    Run(1.4);
    ASSERT_TRUE(Follow(*enemy).follow);
    // About 4.9 s after the spawn the held enemy must still be alive, and by 6.1 s it must be
    // down. The pursuit begins within the first 1.4 s, so the four seconds run out between the two
    // checks.
    Run(3.5);
    EXPECT_FALSE(enemy->dead);
    Run(1.2);
    EXPECT_EQ(enemy->dead, c.stuck);
  }
}

}  // namespace
}  // namespace enemytest
