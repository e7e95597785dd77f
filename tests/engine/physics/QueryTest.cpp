/*
 * Puts colliders into a scene and asks Physics for raycasts and sphere overlaps, checking which
 * collider is found, at what distance, in what order and under which layer mask. Many tests query
 * straight after a change, without a step between, because a query has to take in pending changes
 * itself. Others cover the shapes behind the answers: scaled sizes, child colliders joined to one
 * body, and meshes used as triangles or as a hull.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsScene.h"

using namespace engine;
using physicstest::PhysicsScene;

namespace {

class QueryTest : public PhysicsScene {};

TEST_F(QueryTest, RaycastReportsTheNearestHitOnTheMaskedLayers) {
  Layers::SetLayerName(9, "Walls");
  GameObject* near = Box("Near", {0, 0, 3});
  near->SetLayer(9);
  GameObject* far = Box("Far", {0, 0, 6});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), hit));
  EXPECT_EQ(&hit.collider->GetGameObject(), near);
  // The box is centred at z = 3 with half depth 0.5, so the ray meets its face at 2.5; the limit
  // of 2.4 tried below falls just short.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
  EXPECT_EQ(hit.rigidbody, nullptr);

  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), hit, 100, ~Layers::GetMask({"Walls"})));
  EXPECT_EQ(&hit.collider->GetGameObject(), far);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), 2.4f)) << "too short";
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::Back()));

  // No step runs between these switches and the queries, so each query must see the new state by
  // itself.
  near->GetComponent<Collider>()->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), hit));
  EXPECT_EQ(&hit.collider->GetGameObject(), far) << "a disabled collider is found by nothing";
  near->GetComponent<Collider>()->SetEnabled(true);
  far->SetActive(false);
  // Near is enabled again and Far is inactive, which leaves one hit.
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, Vec3::Forward()).size(), 1u);
}

TEST_F(QueryTest, EachQueryFirstTakesInWhatChangedSinceTheOneBefore) {
  Rigidbody* cart = Body(Box("Cart", {0, 0, 5}));
  Rigidbody* trailer = Body(Box("Trailer", {0, 0, 7}));
  cart->SetUseGravity(false);
  trailer->SetUseGravity(false);
  // Disabling the Rigidbody takes the trailer out of the world, so the hitch has nothing to
  // connect to, however many queries run.
  trailer->SetEnabled(false);
  auto* hitch = cart->GetGameObject().AddComponent<FixedJoint>();
  hitch->SetConnectedBody(trailer);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward()));
  EXPECT_FALSE(hitch->IsConnected()) << "its other body is out of the world";
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward()));
  trailer->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward()));
  EXPECT_TRUE(hitch->IsConnected()) << "connected by the query, before any step";

  // A collider joining the cart between two queries is part of its shape for the second.
  GameObject* mast = GameObject::Create("Mast", &cart->GetTransform());
  // The mast stands at (0, 3, 5). The same downward ray first meets the cart's top at 0.5, and
  // once the mast has a box it meets that box's top at 3.5 instead.
  mast->GetTransform().SetLocalPosition({0, 3, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 5}, Vec3::Down(), hit));
  EXPECT_EQ(&hit.collider->GetGameObject(), &cart->GetGameObject());
  mast->AddComponent<BoxCollider>();
  ASSERT_TRUE(Physics::Raycast({0, 10, 5}, Vec3::Down(), hit));
  EXPECT_EQ(&hit.collider->GetGameObject(), mast);
  EXPECT_EQ(hit.rigidbody, cart);
  EXPECT_TRUE(hitch->IsConnected()) << "taken off by the cart's new shape, and put back";
}

TEST_F(QueryTest, RaycastAllListsHitsNearestFirstAndCanSkipTriggers) {
  // Created out of order on purpose, so a list in creation order would fail the checks below.
  for (float z : {9.0f, 3.0f, 6.0f}) Box("Z" + std::to_string(static_cast<int>(z)), {0, 0, z});
  Box("Zone", {0, 0, 12})->GetComponent<Collider>()->SetTrigger(true);
  std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, Vec3::Forward(), 50);
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].collider->GetGameObject().Name(), "Z3");
  EXPECT_EQ(hits[1].collider->GetGameObject().Name(), "Z6");
  EXPECT_EQ(hits[2].collider->GetGameObject().Name(), "Z9");
  EXPECT_EQ(hits[3].collider->GetGameObject().Name(), "Zone");
  EXPECT_TRUE(
      std::is_sorted(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; }));
  // Triggers are reported unless the caller asks to ignore them; without the zone, three hits
  // remain.
  EXPECT_EQ(
      Physics::RaycastAll({0, 0, 0}, Vec3::Forward(), 50, Layers::kAllLayers, QueryTriggers::Ignore).size(),
      3u);
}

TEST_F(QueryTest, OverlapSphereFindsOnlyWhatReachesInsideInAStableOrder) {
  GameObject* corner = Box("Corner", {0, 0, 0});  // corner at (0.5, 0.5, 0.5)
  // Centre just off the corner along the diagonal: the boxes' bounds overlap, the shapes do not.
  const Vec3 nearCorner = Vec3(0.5f, 0.5f, 0.5f) + Vec3(1, 1, 1).Normalized() * 0.6f;
  // The centre lies 0.6 from the corner but only about 0.35 along each axis. A radius of 0.55
  // therefore overlaps the box's bounds and still misses the box, while 0.65 reaches it.
  EXPECT_TRUE(Physics::OverlapSphere(nearCorner, 0.55f).empty());
  EXPECT_EQ(Physics::OverlapSphere(nearCorner, 0.65f),
            std::vector<Collider*>{corner->GetComponent<Collider>()});

  GameObject* later = Ball("Later", {3, 0, 0});
  GameObject* body = Ball("Body", {-3, 0, 0});
  Body(body)->SetUseGravity(false);
  Layers::SetLayerName(10, "Props");
  later->SetLayer(10);
  // The balls at x = 3 and -3 reach in to 2.5, inside the sphere of radius 3. The expected order
  // is the one in which the colliders were created.
  std::vector<Collider*> all = Physics::OverlapSphere({0, 0, 0}, 3);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(&all[0]->GetGameObject(), corner);
  EXPECT_EQ(&all[1]->GetGameObject(), later);
  EXPECT_EQ(&all[2]->GetGameObject(), body);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3, ~Layers::GetMask({"Props"})).size(), 2u);
}

TEST_F(QueryTest, SizesAndCentresFollowTheObjectsScale) {
  GameObject* box = Box("Box", {0, 0, 10});
  box->GetComponent<BoxCollider>()->SetCenter({0, 0, -1});
  box->GetTransform().SetLocalScale({1, 1, 2});
  GameObject* ball = Ball("Ball", {5, 0, 10}, 0.5f);
  ball->GetTransform().SetLocalScale({3, 1, 1});
  GameObject* capsule = GameObject::Create("Capsule");
  capsule->GetTransform().SetPosition({-5, 0, 0});
  auto* c = capsule->AddComponent<CapsuleCollider>();
  c->SetRadius(0.5f);
  c->SetHeight(3);
  Steps(1);
  RaycastHit hit;
  // Box: centre at z 10 − 2, half depth 1.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), hit));
  EXPECT_NEAR(hit.distance, 7, 1e-3f);
  // A sphere can't stretch, so the largest scale factor sets its radius: 0.5 * 3 = 1.5, and the
  // hit comes at 10 - 1.5 = 8.5.
  ASSERT_TRUE(Physics::Raycast({5, 0, 0}, Vec3::Forward(), hit));
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
  // The height of 3 includes the round caps, so the top is at 1.5 and the ray travels 3.5 from y =
  // 5.
  ASSERT_TRUE(Physics::Raycast({-5, 5, 0}, Vec3::Down(), hit));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

TEST_F(QueryTest, ChildCollidersBelongToTheBodyAbove) {
  GameObject* root = Box("Cart", {0, 0, 0});
  Rigidbody* body = Body(root);
  body->SetUseGravity(false);
  GameObject* wheel = GameObject::Create("Wheel", &root->GetTransform());
  wheel->GetTransform().SetLocalPosition({3, 0, 0});
  wheel->AddComponent<SphereCollider>()->SetRadius(0.5f);
  RaycastHit hit;
  // The cart's own box ends at x = 0.5, so this ray can meet only the wheel. The hit names the
  // child's collider but the parent's body.
  ASSERT_TRUE(Physics::Raycast({3, 5, 0}, Vec3::Down(), hit));
  EXPECT_EQ(&hit.collider->GetGameObject(), wheel);
  EXPECT_EQ(hit.rigidbody, body);
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vec3::Down(), hit));
  EXPECT_EQ(&hit.collider->GetGameObject(), root);
  // The centre of mass lies between the two shapes, and the pair moves as one.
  EXPECT_GT(body->WorldCenterOfMass().x, 0.1f);
  body->SetVelocity({0, 0, 1});
  // One second at 1 unit per second. The body gets no spin, so the wheel moves the same distance
  // as the centre of mass although it sits 3 units to the side.
  Steps(50);
  EXPECT_NEAR(wheel->GetTransform().Position().z, 1, 1e-3f);
}

TEST_F(QueryTest, MeshesCollideAsTrianglesOrAsTheirHull) {
  GameObject* ramp = GameObject::Create("Ramp");
  auto* mesh = ramp->AddComponent<MeshCollider>();
  // A square floor of two triangles at y = 0.
  mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 3, 1}, Vec3::Down(), hit));
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);

  GameObject* rock = GameObject::Create("Rock");
  rock->GetTransform().SetPosition({0, 3, 0});
  auto* hull = rock->AddComponent<MeshCollider>();
  hull->SetConvex(true);
  // A hull is built from points alone, so the index list may be empty. The base lies 0.5 below the
  // origin, which gives the resting height of 0.5.
  hull->SetMesh(
      {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}, {0, 0.5f, 0}},
      {});
  Body(rock);
  Steps(100);
  EXPECT_NEAR(rock->GetTransform().Position().y, 0.5f, 0.02f) << "a pyramid resting on the triangles";

  ::testing::internal::CaptureStderr();
  // With one vertex the only valid index is 0, so 1 is the first bad one. A refused mesh must
  // leave the four vertices set earlier untouched.
  mesh->SetMesh({{0, 0, 0}}, {0, 1, 2});
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("triangle index 1 outside the 1 vertices"),
            std::string::npos);
  EXPECT_EQ(mesh->Vertices().size(), 4u) << "the old mesh is kept";
}

TEST_F(QueryTest, StaticCollidersFollowTheirObjects) {
  GameObject* door = Box("Door", {0, 0, 5});
  Steps(1);
  door->GetTransform().SetPosition({0, 0, 8});
  Steps(1);
  RaycastHit hit;
  // The door has no Rigidbody, yet the step after the move carries its collider along: the face is
  // now at 8 - 0.5 = 7.5, where the old place would give 4.5.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Forward(), hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

}  // namespace
