/*
 * Fires projectiles from close range at tagged boxes, enemies and a held weapon, runs frames until
 * the first contact and checks what the hit did. The outcome is read from the projectile's state,
 * the effects in use, the enemy's points and body velocities, and the binding left on the target.
 * Power settings live on the shared `game` object and are set before the shot. Tests that loop
 * over cases call Reset first, which builds a new scene, so pointers and settings from the
 * previous case must not be carried over.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/prefabs/EnemyLook.h"
#include "content/prefabs/EnemyPrefab.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/APRController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyRandomWeapon.h"
#include "game/flow/GameManager.h"
#include "game/player/Barrel.h"
#include "game/player/LockedRope.h"
#include "game/player/Pandoll.h"
#include "game/player/Rope.h"
#include "game/player/RotatorD.h"
#include "tests/game/player/RopeFixture.h"

using engine::GameObject;
using engine::Handle;
using engine::Vec3;
using game::ObjectPooler;
using P = game::EnemyBody;

namespace {

class RopeImpactTest : public ropetest::RopeFixture {
 protected:
  // A shot from 1.5 units in front of `at` along +Z.
  GameObject* ShootAt(Vec3 at) { return Fire(at - Vec3(0, 0, 1.5f), Vec3::Forward()); }
  // Passes true because the head is also read after the projectile has gone back to the pool and
  // is inactive.
  static game::Rope& Head(GameObject& projectile) {
    return *projectile.GetComponentInChildren<game::Rope>(true);
  }
};

// Runs each tag with the special power off and on. Of these tags only "Player" leaves the
// projectile active; "Weapon", "Player" and "Wall" set off no blast even with the power on.
TEST_F(RopeImpactTest, TheTouchedTagDecidesWhatTheHeadDoesAndWhetherASpecialBlastGoesOff) {
  struct Case {
    const char* tag;
    bool staysStopped;  // the projectile is left active where it stopped
    bool blast;         // with the special power on
  };
  for (const Case c : {Case{"Ground", false, true}, Case{"Box", false, true}, Case{"Burrel", false, true},
                       Case{"PandollKey", false, true}, Case{"Weapon", false, false},
                       Case{"Player", true, false}, Case{"Wall", false, false}}) {
    for (const bool special : {false, true}) {
      SCOPED_TRACE(std::string(c.tag) + (special ? " with the special power" : ""));
      Reset();
      // Set after Reset, since the new scene would not keep a value given to the old one.
      game->SpecialPower = special;
      GameObject* block = Block(c.tag, {0, 2, 0});
      if (c.tag == std::string("Burrel")) block->AddComponent<game::Barrel>();
      // A handle, not a plain pointer: it turns false once the barrel is destroyed, which is how
      // the explosion is detected below.
      Handle<GameObject> barrel = block;
      GameObject* weight = nullptr;
      if (c.tag == std::string("PandollKey")) {
        GameObject* holder = GameObject::Create("Pandoll");
        weight = GameObject::Create("Weight", &holder->GetTransform());
        weight->GetTransform().SetPosition({0, 5, 0});
        // Starts kinematic so that a later non-kinematic state can only come from the hit on the
        // key.
        weight->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        holder->AddComponent<game::Pandoll>();
        // Keeps the world position, so the key stays in the line of the shot.
        block->GetTransform().SetParent(&holder->GetTransform(), true);
      }
      Frames(1);
      GameObject* projectile = ShootAt({0, 2, 0});
      ASSERT_TRUE(UntilContact(*projectile));
      Frames(1);
      EXPECT_EQ(projectile->ActiveSelf(), c.staysStopped);
      EXPECT_TRUE(Head(*projectile).hit);
      EXPECT_FALSE(Mover(*projectile).dis);
      EXPECT_EQ(InUse(ObjectPooler::kSpecialPowerBlast), special && c.blast ? 1 : 0);
      if (c.staysStopped) {
        const Vec3 where = projectile->GetTransform().Position();
        // Longer than the 2 s flight timeout, so a timer still running after the contact would
        // have switched the projectile off.
        Run(2.5);
        EXPECT_TRUE(projectile->ActiveSelf()) << "no timeout after a contact";
        EXPECT_LT(Vec3::Distance(projectile->GetTransform().Position(), where), 0.2f) << "it flies no more";
      }
      if (c.tag == std::string("Ground")) {
        EXPECT_FALSE(projectile->GetComponentInChildren<game::RotatorD>(true)->Rotate);
      }
      if (c.tag == std::string("Burrel")) {
        EXPECT_FALSE(barrel) << "the barrel went off";
      }
      if (weight) {
        EXPECT_FALSE(weight->GetComponent<engine::Rigidbody>()->IsKinematic()) << "the weight swings loose";
      }
    }
  }
}

// Needs a "Player" contact first, because that leaves the projectile active and able to meet
// something else. The wall is then placed right on the head, so it is touched without any
// movement.
TEST_F(RopeImpactTest, OnlyTheFirstContactOfAFlightCounts) {
  GameObject* playerBlock = Block("Player", {0, 2, 0});
  GameObject* projectile = ShootAt({0, 2, 0});
  ASSERT_TRUE(UntilContact(*projectile));
  ASSERT_TRUE(projectile->ActiveSelf());
  // A wall would send a fresh projectile back to the pool; this one has had its contact.
  engine::Destroy(playerBlock);
  Block("Wall", Head(*projectile).GetTransform().Position(), {1, 1, 1});
  Frames(3);
  EXPECT_TRUE(projectile->ActiveSelf());
  // Its next flight counts again.
  projectile->SetActive(false);
  // Switching the projectile off and on starts a new flight and clears `hit`. The wall is still
  // around the head, so this time the contact sends the projectile back within three frames.
  projectile->SetActive(true);
  EXPECT_FALSE(Head(*projectile).hit);
  Frames(3);
  EXPECT_FALSE(projectile->ActiveSelf());
}

TEST_F(RopeImpactTest, UnderTheSuperPowerEveryContactShowsItsImpactAndAnEnemyHitIsMassive) {
  game->Power = true;
  Block("Wall", {0, 2, 0});
  GameObject* projectile = ShootAt({0, 2, 0});
  ASSERT_TRUE(UntilContact(*projectile));
  EXPECT_EQ(InUse(ObjectPooler::kSuperPowerImpact), 1);

  Floor();
  // Stands 10 units aside, clear of the wall used for the first shot.
  game::Enemy* enemy = SpawnEnemy({10, 0, 0});
  Run(0.5);
  const Vec3 body = enemy->rb[P::kBody]->Position();
  ASSERT_TRUE(UntilContact(*Fire(body + Vec3(0, 0, -1.2f), Vec3::Forward())));
  EXPECT_TRUE(enemy->dead) << "a massive impact";
}

TEST_F(RopeImpactTest, TheSpecialBlastThrowsBodiesThatHaveAParentAndLeavesTheOthers) {
  game->SpecialPower = true;
  Block("Ground", {0, 2, 0});
  GameObject* holder = GameObject::Create("Holder");
  GameObject* child = GameObject::Create("Crate", &holder->GetTransform());
  // The two bodies mirror each other across the line of the shot, at equal distance from the
  // impact, so having a parent is what sets them apart.
  child->GetTransform().SetPosition({2, 2, -2});
  child->AddComponent<engine::BoxCollider>();
  auto* childBody = child->AddComponent<engine::Rigidbody>();
  // Without gravity, a speed measured after the blast can only come from a push.
  childBody->SetUseGravity(false);
  GameObject* loose = GameObject::Create("Loose");
  loose->GetTransform().SetPosition({-2, 2, -2});
  loose->AddComponent<engine::BoxCollider>();
  auto* looseBody = loose->AddComponent<engine::Rigidbody>();
  looseBody->SetUseGravity(false);
  Frames(1);
  GameObject* projectile = ShootAt({0, 2, 0});
  ASSERT_TRUE(UntilContact(*projectile));
  Frames(2);
  EXPECT_GT(childBody->Velocity().Magnitude(), 1) << "thrown";
  EXPECT_LT(looseBody->Velocity().Magnitude(), 1e-3f) << "a body without a parent is not pushed";
}

TEST_F(RopeImpactTest, AShotAtAnEnemyPartCallsItsHitAndPushesAllFifteenBodiesAlongTheShot) {
  // Shots come from outside the body: limbs from their own side, the head from above, the trunk from
  // the front.
  enum class From { Side, Above, Front };
  struct Case {
    int entry;
    From from;
    // Points to the counter that this hit must lower by one.
    int game::Enemy::*hp;
    const char* binding;
    bool root;
  };
  const Case cases[] = {
      {P::kRightHand, From::Side, &game::Enemy::HandRHp, "LimbBinding", false},
      {P::kRightFoot - 1, From::Side, &game::Enemy::FootRHp, "LimbBinding", false},  // the lower leg
      {P::kHead, From::Above, &game::Enemy::HeadHp, "HeadBinding", false},
      {P::kBody, From::Front, &game::Enemy::BodyHp, "BodyBinding", false},
      {P::kRoot, From::Front, &game::Enemy::BodyHp, "BodyBinding", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(P::kRoot == c.entry ? "root" : std::to_string(c.entry));
    Reset();
    game->RopeForcePower = 400;
    Floor();
    game::Enemy* enemy = SpawnEnemy({0, 0, 0});
    Run(0.5);
    const int before = enemy->*c.hp;
    const int bodyBefore = enemy->BodyHp;
    const Vec3 part = enemy->rb[static_cast<size_t>(c.entry)]->Position();
    const Vec3 pelvis = enemy->rb[P::kRoot]->Position();
    // Level direction from the pelvis out to the part, with the height dropped. It is used for
    // limbs only; for the head, nearly above the pelvis, it would be close to zero and point
    // anywhere.
    const Vec3 side = Vec3(part.x - pelvis.x, 0, part.z - pelvis.z).Normalized();
    const Vec3 front = enemy->rb[P::kRoot]->GetTransform().Forward();
    const Vec3 out = c.from == From::Side ? side : c.from == From::Above ? Vec3::Up() : front;
    const Vec3 direction = -out;
    // Starts 1.2 units outside the part and flies straight back at it, so other parts do not get
    // in the way.
    GameObject* projectile = Fire(part + out * 1.2f, direction);
    ASSERT_TRUE(UntilContact(*projectile));
    EXPECT_FALSE(projectile->ActiveSelf());
    EXPECT_EQ(enemy->*c.hp, before - 1);
    // For trunk hits the counter is BodyHp itself, which has just dropped, so only the other hits
    // must leave it alone.
    if (c.hp != &game::Enemy::BodyHp) {
      EXPECT_EQ(enemy->BodyHp, bodyBefore);
    }
    ASSERT_EQ(enemy->rb.size(), 15u);
    for (size_t k = 0; k < 15; ++k) {
      const engine::Rigidbody& body = *enemy->rb[k];
      // Velocity times mass is the momentum received, and it is the same for light and heavy
      // parts. With a force of 400, a body of mass 2 would move at 200; an error of up to 40 in
      // momentum is accepted.
      EXPECT_LT(Vec3::Distance(body.Velocity() * body.Mass(), direction * 400), 400 * 0.1f) << "body " << k;
    }
    if (c.root) {
      EXPECT_TRUE(enemy->apr->rightHandChizJoint) << "a root hit holds the hands";
    }
    const auto bindings = Bindings(enemy->GetTransform(), c.binding);
    ASSERT_EQ(bindings.size(), 1u);
    // The binding's first child carries the LockedRope, whose target is what the rope holds on to.
    const GameObject* bound = bindings[0]
                                  ->GetTransform()
                                  .GetChild(0)
                                  ->GetGameObject()
                                  .GetComponent<game::LockedRope>()
                                  ->_target.Get();
    ASSERT_TRUE(bound);
    if (c.root) {
      EXPECT_EQ(bound, enemy->apr->CHIZ.Get()) << "root hits bind to the anchor";
    } else
      EXPECT_EQ(bound->Tag(), enemy->rb[static_cast<size_t>(c.entry)]->GetGameObject().Tag());
  }
}

}  // namespace

namespace {

class WeaponKnockTest : public ropetest::RopeFixture {};

// The weapon sticks out of the fist towards the player; a rope on it knocks it out of the hand, leaving
// the enemy's points alone, and it falls to the floor.
TEST_F(WeaponKnockTest, ARopeOnAHeldWeaponKnocksItOutOfTheHand) {
  Floor({0, 0, 0}, {40, 1, 40});
  game::Enemy* enemy = SpawnEnemy({0, 0, 0});
  Run(2.5);
  // The right hand's first child is the grip, and the grip's first child holds the weapon
  // component. Reordering those children breaks this lookup.
  auto& grip = *Part(*enemy, game::EnemyBody::kRightHand).GetTransform().GetChild(0);
  auto* holder = grip.GetChild(0)->GetGameObject().GetComponent<game::EnemyRandomWeapon>();
  ASSERT_NE(holder, nullptr);
  // Held as a handle so the test can tell that the weapon still exists after it has been knocked
  // loose.
  Handle<GameObject> weapon = holder->weapon;
  ASSERT_TRUE(weapon);
  ASSERT_NE(grip.GetGameObject().GetComponent<engine::Collider>(), nullptr);
  const Vec3 tip = grip.TransformPoint(game::EnemyLook::kWeaponCenter + Vec3(0, 0, 0.15f));
  // Starts 2.5 units back and 0.1 higher, so the shot comes in sloping slightly down onto the tip.
  const Vec3 from = tip + Vec3(0, 0.1f, -2.5f);
  GameObject* projectile = Fire(from, (tip - from).Normalized());
  ASSERT_TRUE(UntilContact(*projectile));
  EXPECT_TRUE(holder->release);
  EXPECT_FALSE(projectile->ActiveSelf());
  // Both counters still equal the full values in the enemy's data, so the hit was not counted
  // against the hand or the body.
  EXPECT_EQ(enemy->HandRHp, enemy->enemyData->HandsHP);
  EXPECT_EQ(enemy->BodyHp, enemy->enemyData->BodyHP);
  Run(2);
  ASSERT_TRUE(weapon);
  EXPECT_NE(weapon->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_LT(weapon->GetTransform().Position().y, 0.35f) << "on the floor";
}

}  // namespace
