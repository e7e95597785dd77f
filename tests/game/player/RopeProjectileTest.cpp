/*
 * Checks a projectile's flight, reuse, power effects, rope colour and attachment through its
 * RopeGunMover. Most shots go straight up from a height of 20, where nothing is in their way. Fire
 * activates the projectile as its last step, so the powers and the selected rope must be set
 * before it. A projectile that goes inactive is free again, and several tests count on the next
 * Fire handing back the same one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/ChainRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/flow/GameManager.h"
#include "game/player/LockedRope.h"
#include "game/player/RopeGunMover.h"
#include "game/progression/PlayerManager.h"
#include "tests/game/player/RopeFixture.h"

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using game::ObjectPooler;
using game::RopeGunMover;

namespace {

class RopeProjectileTest : public ropetest::RopeFixture {
 protected:
  // Reads the material of a link template in the chain that shares an object with the first rope
  // renderer. RopeColor reads the renderers' own materials, so the two helpers cover separate
  // places where the colour must arrive.
  static Color LinkColor(GameObject& projectile, int link) {
    auto* chain = Mover(projectile).RopeRenderer[0]->GetGameObject().GetComponent<engine::ChainRenderer>();
    return chain->LinkTemplate(link)->GetComponent<engine::Renderer>()->SharedMaterial()->GetColor();
  }
  static Color RopeColor(GameObject& projectile, int renderer) {
    return Mover(projectile).RopeRenderer[static_cast<size_t>(renderer)]->GetMaterial()->GetColor();
  }
};

TEST_F(RopeProjectileTest, AProjectileThatTouchesNothingSpeedsUpAndIsBackInThePoolAfterTwoSeconds) {
  GameObject* projectile = Fire({0, 20, 0}, Vec3::Up());
  Run(1);
  const float speed = Mover(*projectile).speed;
  EXPECT_NEAR(Mover(*projectile).rb->Velocity().y, speed * 1.0f, speed * 0.05f)
      << "steady along its forward axis";
  EXPECT_NEAR(Mover(*projectile).rb->Velocity().x, 0, 1e-3f);
  // 1.9 s into the flight, just short of the timeout; the next wait brings it to 2.05 s.
  Run(0.9);
  EXPECT_TRUE(projectile->ActiveSelf());
  Run(0.15);
  EXPECT_FALSE(projectile->ActiveSelf());
  // GetObject does not activate the copy, so it stays free and the next Fire returns this same
  // projectile.
  EXPECT_EQ(Pool().GetObject(ObjectPooler::kProjectile), projectile) << "free again";

  // Reused, it gets a fresh 2 s even when it went back early.
  Fire({0, 20, 0}, Vec3::Up());
  Run(1);
  Mover(*projectile).rb->SetAngularVelocity({0, 0, 3});  // as a glancing contact leaves it
  projectile->SetActive(false);
  Fire({0, 20, 0}, Vec3::Up());
  EXPECT_NEAR(Mover(*projectile).rb->Velocity().y, 0, 1e-4f) << "it starts at rest";
  EXPECT_EQ(Mover(*projectile).rb->AngularVelocity(), Vec3::Zero()) << "and does not turn";
  // The first flight ended after 1 s. Had its timer survived, it would run out 1 s into this
  // flight, which the check at 1.5 s would catch.
  Run(1.5);
  EXPECT_TRUE(projectile->ActiveSelf()) << "the first flight's timeout ended with it";
  Run(0.6);
  EXPECT_FALSE(projectile->ActiveSelf());
}

TEST_F(RopeProjectileTest, TheSpecialPowerEffectWinsOverTheSuperPowerEffect) {
  struct Case {
    bool power, special, superShown, specialShown;
  };
  // With both powers on, only the special effect is shown. No frame runs after Fire, so the choice
  // must be made on activation.
  for (const Case c : {Case{false, false, false, false}, Case{true, false, true, false},
                       Case{false, true, false, true}, Case{true, true, false, true}}) {
    SCOPED_TRACE(testing::Message() << "power " << c.power << ", special " << c.special);
    game->Power = c.power;
    game->SpecialPower = c.special;
    GameObject* projectile = Fire({0, 20, 0}, Vec3::Up());
    EXPECT_EQ(Mover(*projectile).SuperPowerParicle->ActiveSelf(), c.superShown);
    EXPECT_EQ(Mover(*projectile).SpecialPowerParticle->ActiveSelf(), c.specialShown);
    // Sent back so that the next case activates it again and the effects are chosen anew.
    projectile->SetActive(false);
  }
}

TEST_F(RopeProjectileTest, TheNextShotTakesTheSelectedRopesColourAndTheOneInFlightKeepsItsOwn) {
  game::PlayerManager::Instance->ProjectileId = 2;
  GameObject* first = Fire({0, 20, 0}, Vec3::Up());
  // Changed while the first projectile is in flight; its colour is read only later, so a mover
  // that kept following the selection would turn cyan.
  game::PlayerManager::Instance->ProjectileId = 4;
  Run(0.1);
  GameObject* second = Fire({5, 20, 0}, Vec3::Up());
  Run(0.1);
  const Color blue = game->AllColor[2], cyan = game->AllColor[4];
  EXPECT_EQ(Mover(*first).RopeColor, blue);
  EXPECT_EQ(Mover(*second).RopeColor, cyan);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(LinkColor(*first, k), blue) << "link template " << k;
    EXPECT_EQ(LinkColor(*second, k), cyan) << "link template " << k;
    EXPECT_EQ(RopeColor(*first, k), blue) << "rope renderer " << k;
    EXPECT_EQ(RopeColor(*second, k), cyan) << "rope renderer " << k;
  }
  int trails = 0;
  for (const auto& trail : Mover(*second).TrailEffects)
    if (trail) {
      ++trails;
      EXPECT_EQ(trail->StartColor(), cyan);
    }
  // Empty trail slots are skipped above, so this makes sure at least one colour was really
  // compared.
  EXPECT_GT(trails, 0);
}

TEST_F(RopeProjectileTest, AttachChoosesTheBindingTemplateAndSpreadByTheKindOfHit) {
  struct Case {
    bool boss, head, root, joint;
    const char* binding;
    float spread;
  };
  // For ordinary enemies a head hit comes first, then root or joint gives the body binding, and
  // the rest is a limb. For a boss the order is head, root, joint, limb, and a joint hit uses the
  // ordinary head binding with the wider 0.2 spread.
  const Case cases[] = {
      {false, true, false, false, "HeadBinding", 0.15f},
      {false, true, true, true, "HeadBinding", 0.15f},
      {false, false, true, true, "BodyBinding", 0.15f},
      {false, false, false, true, "BodyBinding", 0.15f},
      {false, false, false, false, "LimbBinding", 0.15f},
      {true, true, false, true, "BossHeadBinding", 0.15f},
      {true, false, true, true, "BossRootBinding", 0.2f},
      {true, false, true, false, "BossRootBinding", 0.2f},
      {true, false, false, true, "HeadBinding", 0.2f},
      {true, false, false, false, "BossLimbBinding", 0.15f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.binding << " boss " << c.boss << " head " << c.head << " root "
                                    << c.root << " joint " << c.joint);
    GameObject* holder = GameObject::Create("Holder");
    GameObject* part = GameObject::Create("Part", &holder->GetTransform());
    part->GetTransform().SetPosition({3, 2, 1});
    part->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    // The arguments run joint, root, head, boss, the reverse of the fields in Case. All four are
    // bools, so a swapped pair would still compile.
    const RopeGunMover::BindingChoice choice = RopeGunMover::ChooseBinding(c.joint, c.root, c.head, c.boss);
    EXPECT_FLOAT_EQ(choice.spread, c.spread);
    float highest = 0;
    // Each Attach returns the projectile at once, so the loop does not drain the pool. Forty shots
    // make the check on the widest offset dependable: with an even spread, all of them staying
    // within 60% of the range has a chance of about one in a billion.
    for (int shot = 0; shot < 40; ++shot) {
      GameObject* projectile = Fire({0, 20, 0}, Vec3::Up());
      Mover(*projectile).Attach(part, c.joint, c.root, c.head, c.boss);
      EXPECT_FALSE(projectile->ActiveSelf());
    }
    const auto bindings = Bindings(holder->GetTransform(), c.binding);
    ASSERT_EQ(bindings.size(), 40u) << "every binding is a child of the part's parent";
    for (GameObject* binding : bindings) {
      // Measured from the part's position: no shift in x, half a unit back in z, and only the
      // height varies.
      const Vec3 offset = binding->GetTransform().Position() - Vec3(3, 2, 1);
      EXPECT_NEAR(offset.x, 0, 1e-4f);
      EXPECT_NEAR(offset.z, -0.5f, 1e-4f);
      EXPECT_LE(std::abs(offset.y), c.spread + 1e-4f);
      highest = std::max(highest, std::abs(offset.y));
      EXPECT_TRUE(binding->ActiveSelf());
      EXPECT_EQ(binding->GetTransform()
                    .GetChild(0)
                    ->GetGameObject()
                    .GetComponent<game::LockedRope>()
                    ->_target.Get(),
                part);
    }
    EXPECT_GT(highest, c.spread * 0.6f) << "spread over the range";
    // Removes the bindings along with their parent, and the frame after it lets that finish before
    // the next case.
    engine::Destroy(holder);
    Frames(1);
  }
}

TEST_F(RopeProjectileTest, AShotLateInItsFlightStillStopsAtAThinTarget) {
  // 40 units on, a shot covers about a unit each step: many times the plate's thickness.
  GameObject* plate = Block("Ground", {0, 1, 40}, {1, 1, 0.05f});
  GameObject* projectile = Fire({0, 1, 0}, Vec3::Forward());
  // Allows 2 s, since the default 1.5 s may be too short for 40 units.
  ASSERT_TRUE(UntilContact(*projectile, 2));
  const float z = projectile->GetTransform().Position().z;
  // The projectile's origin may stop a little short of the plate, so up to 1.5 units are allowed
  // in front of it and none behind its centre.
  EXPECT_GT(z, 38.5f);
  EXPECT_LT(z, 40) << "it stopped at the plate, not beyond it";
  EXPECT_TRUE(plate->ActiveSelf());
}

}  // namespace
