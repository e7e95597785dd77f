/*
 * Checks what a barrel does when it is hit: its blast chains to barrels in reach, kills or stuns
 * an enemy, pushes bodies and breaks poles. The tests build bare objects in code, call Hit
 * directly instead of firing a rope, and read the outcome from the explosion effects in use, the
 * enemy's state and the bodies. A frame has to pass before a new pole's bodies are read, and
 * before a barrel that went off is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Handle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/APRController.h"
#include "game/enemies/Enemy.h"
#include "game/player/AutoPhysics.h"
#include "game/player/Barrel.h"
#include "game/player/Explotion.h"
#include "tests/game/player/RopeFixture.h"

using engine::GameObject;
using engine::Handle;
using engine::Vec3;
using game::Barrel;
using game::ObjectPooler;

namespace {

class BarrelTest : public ropetest::RopeFixture {
 protected:
  // A barrel at `at` with its debris beside it (inactive, the blast as its child).
  static Barrel* MakeBarrel(Vec3 at, bool pro = false) {
    GameObject* object = GameObject::Create("Barrel");
    object->SetTag(Barrel::Burrel);
    object->GetTransform().SetPosition(at);
    object->AddComponent<engine::BoxCollider>();
    auto* barrel = object->AddComponent<Barrel>();
    barrel->pro = pro;
    // The blast lies dormant under the inactive debris until a hit switches the debris on, and it
    // carries the same strength flag as its barrel.
    GameObject* debris = GameObject::Create("Debris");
    debris->GetTransform().SetPosition(at);
    debris->SetActive(false);
    GameObject* blast = GameObject::Create("Blast", &debris->GetTransform());
    blast->AddComponent<game::Explotion>()->pro = pro;
    barrel->destractiveBurrel = debris;
    return barrel;
  }
  static engine::Rigidbody* Crate(Vec3 at, engine::Transform* parent) {
    GameObject* crate = GameObject::Create("Crate", parent);
    crate->GetTransform().SetPosition(at);
    crate->AddComponent<engine::BoxCollider>();
    auto* body = crate->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    return body;
  }
};

TEST_F(BarrelTest, BarrelsWithinTwentyFiveUnitsGoOffTogetherOnceEach) {
  Barrel* first = MakeBarrel({0, 1, 0});
  Barrel* near = MakeBarrel({0, 1, 20});
  // Near is 20 units from first, while far is 60 from first and 40 from near, so a chain through
  // near cannot get to it either.
  Barrel* far = MakeBarrel({0, 1, 60});
  // A handle turns false once its object is destroyed; the raw pointers to first and near must not
  // be used after the next frame.
  Handle<GameObject> a = &first->GetGameObject(), b = &near->GetGameObject(), c = &far->GetGameObject();
  Handle<GameObject> nearDebris = near->destractiveBurrel;
  Frames(1);
  first->Hit();
  near->Hit();  // already gone off with the first: nothing more
  EXPECT_EQ(InUse(ObjectPooler::kBarrelExplosion), 2);
  EXPECT_FALSE(near->GetGameObject().GetComponent<engine::BoxCollider>()->Enabled()) << "switched off first";
  EXPECT_TRUE(nearDebris->ActiveSelf());
  Frames(1);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(c) << "out of reach";
  EXPECT_FALSE(far->destractiveBurrel->ActiveSelf());
  Run(5.4);
  EXPECT_TRUE(nearDebris);
  Run(0.2);
  EXPECT_FALSE(nearDebris) << "the debris goes 5.5 s after the blast";
}

TEST_F(BarrelTest, AProBlastKillsANormalOneStunsAndBodiesWithoutAParentAreNotPushed) {
  for (const bool pro : {false, true}) {
    SCOPED_TRACE(pro ? "pro" : "normal");
    Reset();
    Floor();
    game::Enemy* enemy = SpawnEnemy({0, 0, 6});
    GameObject* holder = GameObject::Create("Holder");
    // Both crates lie about 5.7 units from the barrel, mirrored in x, so the parent is what sets
    // them apart.
    engine::Rigidbody* held = Crate({4, 1, -4}, &holder->GetTransform());
    engine::Rigidbody* loose = Crate({-4, 1, -4}, nullptr);
    Barrel* barrel = MakeBarrel({0, 1, 0}, pro);
    Run(0.3);
    barrel->Hit();
    EXPECT_EQ(InUse(pro ? ObjectPooler::kStrongBarrelExplosion : ObjectPooler::kBarrelExplosion), 1);
    // Read before another frame runs: death or stun comes within Hit itself.
    EXPECT_EQ(enemy->dead, pro);
    EXPECT_EQ(enemy->apr->inStress, !pro);
    Frames(2);
    EXPECT_GT(held->Velocity().Magnitude(), 1) << "thrown";
    EXPECT_LT(loose->Velocity().Magnitude(), 1e-3f);
  }
}

TEST_F(BarrelTest, ABlastShattersAPoleOnceAndSkipsAPartDestroyedMeanwhile) {
  GameObject* pole = GameObject::Create("Pole");
  pole->SetTag(game::Explotion::Pole);
  pole->GetTransform().SetPosition({3, 0, 0});
  for (int k = 0; k < 3; ++k) {
    GameObject* part = GameObject::Create("Part", &pole->GetTransform());
    part->GetTransform().SetLocalPosition({0, 0.5f + k, 0});
    part->AddComponent<engine::MeshRenderer>(engine::Mesh::Box({0.3f, 1, 0.3f}), nullptr);
  }
  // The parts were given just a mesh; AutoPhysics adds the bodies, kinematic and asleep so that
  // the pole stands still.
  auto* physics = pole->AddComponent<game::AutoPhysics>();
  Frames(1);
  ASSERT_EQ(physics->rigidbodies.size(), 3u);
  for (const auto& body : physics->rigidbodies) {
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FLOAT_EQ(body->Mass(), 4);
    EXPECT_TRUE(body->IsSleeping());
  }
  // Leaves an empty handle in the list, which the release has to step over instead of
  // dereferencing.
  engine::Destroy(&physics->rigidbodies[2]->GetGameObject());
  Frames(1);
  MakeBarrel({0, 1, 0})->Hit();
  EXPECT_FALSE(physics->rigidbodies[0]->IsKinematic());
  EXPECT_FALSE(physics->rigidbodies[1]->IsKinematic());
  EXPECT_FALSE(physics->rigidbodies[2]);
  // Frozen again by hand, so a second release that did its work would show as a body no longer
  // kinematic.
  physics->rigidbodies[0]->SetKinematic(true);
  physics->DynamicAll();
  EXPECT_TRUE(physics->rigidbodies[0]->IsKinematic()) << "only the first call releases";
}

}  // namespace
