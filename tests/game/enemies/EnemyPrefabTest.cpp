/*
 * Builds enemies from the prefab and checks the layout that other code reaches by child index,
 * then lets each kind stand under physics. The first fifteen children are the body parts, and the
 * controller's body array follows the same order, while its part list and hand fields point into
 * those same children. Moving or inserting a child therefore breaks lookups as well as these
 * tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/EnemyRandomWeapon.h"
#include "game/enemies/FeetContact.h"
#include "tests/game/enemies/EnemyScene.h"

using namespace engine;
using namespace game;

namespace enemytest {
namespace {

class EnemyPrefabTest : public EnemyScene {};

// Fetches a direct child by position, so nested calls walk down the hierarchy one level at a time.
GameObject& Child(GameObject& o, int i) {
  return o.GetTransform().GetChild(i)->GetGameObject();
}

TEST_F(EnemyPrefabTest, FifteenPartsInOrderWithTagsNamesBodiesAndJoints) {
  struct Part {
    const char* tag;
    const char* name;  // empty: any name
  };
  const Part parts[15] = {{"Root", "APR_Root"},
                          {"Body", ""},
                          {"Head", ""},
                          {"HandR", ""},
                          {"HandR", "APR_LowerRightArm"},
                          {"HandR", "APR_RightHand"},
                          {"HandL", ""},
                          {"HandL", "APR_LowerLeftArm"},
                          {"HandL", "APR_LeftHand"},
                          {"FootR", ""},
                          {"FootR", "APR_LowerRightLeg"},
                          {"FootR", "APR_RightFoot"},
                          {"FootL", ""},
                          {"FootL", "APR_LowerLeftLeg"},
                          {"FootL", "APR_LeftFoot"}};
  for (EnemyKind kind : {EnemyKind::Grunt, EnemyKind::Heavy, EnemyKind::Skeleton, EnemyKind::Boss}) {
    SCOPED_TRACE(static_cast<int>(kind));
    GameObject* enemy = EnemyPrefab::Build({kind});
    EXPECT_EQ(enemy->Tag(), "Enemy");
    auto* apr = enemy->GetComponent<APRController>();
    ASSERT_NE(apr, nullptr);
    // At least fifteen, since further children may follow the body parts; only the first fifteen
    // have a fixed place.
    ASSERT_GE(enemy->GetTransform().ChildCount(), 15);
    for (int k = 0; k < 15; ++k) {
      GameObject& part = Child(*enemy, k);
      EXPECT_EQ(part.Tag(), parts[k].tag) << k;
      // An empty string starts with the terminating zero, so parts without a required name skip
      // this check.
      if (*parts[k].name) {
        EXPECT_EQ(part.Name(), parts[k].name) << k;
      }
      EXPECT_NE(part.GetComponent<BoxCollider>(), nullptr) << k;
      EXPECT_NE(part.GetComponent<ConfigurableJoint>(), nullptr) << k;
      EXPECT_NE(part.GetComponent<MeshRenderer>(), nullptr) << k;
      EXPECT_EQ(apr->rb[k].Get(), part.GetComponent<Rigidbody>()) << k;
    }
    // The part list leaves the hands out; the hands are their own fields.
    EXPECT_EQ(apr->APR_Parts.size(), 13u);
    // The feet close the list: the right foot is child 11 and also entry 11, but the left foot is
    // child 14 and entry 12. An index into the body array therefore cannot be used on the part
    // list.
    EXPECT_EQ(apr->APR_Parts[11].Get(), &Child(*enemy, 11));
    EXPECT_EQ(apr->APR_Parts[12].Get(), &Child(*enemy, 14));
    EXPECT_EQ(apr->RightHand.Get(), apr->rb[5].Get());
    EXPECT_EQ(apr->LeftHand.Get(), apr->rb[8].Get());
    EXPECT_EQ(apr->CHIZ.Get(), &Child(*enemy, 0));
    for (int foot : {11, 14}) {
      auto* contact = Child(*enemy, foot).GetComponent<FeetContact>();
      ASSERT_NE(contact, nullptr);
      EXPECT_EQ(contact->APR_Player.Get(), apr);
      // The contact must count the ground layer, on which the test floors are placed.
      EXPECT_TRUE(Layers::InMask(GameLayers::kGround, contact->_groundLayer));
    }
  }
}

TEST_F(EnemyPrefabTest, HelperChildrenSitWhereTheControllerLooksForThem) {
  GameObject* enemy = EnemyPrefab::Build();
  auto* apr = enemy->GetComponent<APRController>();
  GameObject& root = Child(*enemy, 0);
  GameObject& head = Child(*enemy, 2);
  EXPECT_EQ(Child(root, 0).Name(), "LockHelper");
  EXPECT_EQ(apr->roothandRB.Get(), &Child(root, 1));
  EXPECT_EQ(Child(head, 1).Name(), "HeadSwayEnd");
  // The stun effect sits two levels below the head, as the first child of its first child, and
  // starts hidden.
  GameObject& stun = Child(Child(head, 0), 0);
  EXPECT_FALSE(stun.ActiveSelf());
  EXPECT_EQ(apr->testChiz1->GetTransform().Parent(), &Child(*enemy, 1).GetTransform());
  EXPECT_EQ(apr->testChiz2->GetTransform().Parent(), &Child(*enemy, 1).GetTransform());
  // Children 5 and 8 are the right and left hand, and both must carry the same chain of grip,
  // holder and weapons.
  for (int hand : {5, 8}) {
    GameObject& grip = Child(Child(*enemy, hand), 0);
    EXPECT_EQ(grip.Tag(), "Weapon");
    EXPECT_EQ(grip.Layer(), GameLayers::kHeldWeapon);
    EXPECT_NE(grip.GetComponent<EnemyRandomWeapon>(), nullptr);
    GameObject& holder = Child(grip, 0);
    EXPECT_EQ(holder.Name(), "WeaponHolder");
    EXPECT_NE(holder.GetComponent<EnemyRandomWeapon>(), nullptr);
    // Three weapons to choose from, one of them in the hand.
    ASSERT_EQ(holder.GetTransform().ChildCount(), 3);
    int shown = 0;
    // Each active flag adds 0 or 1, so the sum is the number of weapons showing.
    for (Transform* weapon : holder.GetTransform().Children()) shown += weapon->GetGameObject().ActiveSelf();
    EXPECT_EQ(shown, 1);
  }
  // One frame runs before the controller is asked, and it must then return the very object found
  // by index above.
  Frames(1);
  EXPECT_EQ(apr->GetStunEffect(), &stun);
}

TEST_F(EnemyPrefabTest, EveryKindStandsOnItsOwn) {
  Floor({0, 0, 0}, {40, 1, 40});
  APRController* aprs[4];
  int i = 0;
  for (EnemyKind kind : {EnemyKind::Grunt, EnemyKind::Heavy, EnemyKind::Skeleton, EnemyKind::Boss}) {
    // The four stand 3 apart, at x = -4.5, -1.5, 1.5 and 4.5, which keeps them from propping each
    // other up.
    aprs[i] = Spawn({-4.5f + 3.0f * i, 0, 0}, {kind});
    ++i;
  }
  // Ten seconds give a slow lean or sag time to show, which a check right after the spawn would
  // miss.
  Run(10);
  i = 0;
  for (EnemyKind kind : {EnemyKind::Grunt, EnemyKind::Heavy, EnemyKind::Skeleton, EnemyKind::Boss}) {
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_FALSE(aprs[i]->isRagdoll);
    // The pelvis is expected as high above the floor at y = 0 as the kind's scale: a scale of 1
    // allows 0.92 to 1.08. A body that has sunk or been lifted fails here even if it is still
    // upright.
    EXPECT_NEAR(Pelvis(*aprs[i]).y, EnemyPrefab::Scale(kind), 0.08f);
    EXPECT_LT(Tilt(*aprs[i]), 3.0f);
    ++i;
  }
}

}  // namespace
}  // namespace enemytest
