/*
 * Runs two Bullet worlds side by side, one with Bullet's default near callback and one with
 * engine::BoxPairNearCallback, and requires bit-identical poses and equal contact counts after
 * each of 400 steps. Both worlds are built by the same constructor from one fixed seed, so the
 * callback is the one thing that differs. The test also totals the passed-over pairs and the
 * contact points, so it fails if the scene stops exercising either situation.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/BoxPairNearCallback.h"

namespace {

// A bare Bullet world of boxes (and a few balls) tumbling onto a floor and onto each other, with Bullet's
// near callback or ours.
struct TumblingBoxes {
  explicit TumblingBoxes(bool ours) {
    if (ours) dispatcher.setNearCallback(&engine::BoxPairNearCallback);
    world.setGravity(btVector3(0, -9.81f, 0));
    floor.setCollisionShape(&floorShape);
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)));
    world.addCollisionObject(&floor);
    // C++ leaves open the order in which several draws inside one call are made, so another
    // compiler may build another scene, but both worlds here still get the same one.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(-1, 1), size(0.1f, 0.5f);
    for (int i = 0; i < 60; ++i) {
      if (i % 10 == 9)
        shapes.push_back(std::make_unique<btSphereShape>(size(random)));
      else
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size(random), size(random), size(random))));
      btVector3 inertia;
      shapes.back()->calculateLocalInertia(1, inertia);
      // With w fixed at 1 the quaternion can't have zero length, so normalizing it is defined.
      // Heights rise by 0.4 per body, from 0.5 up to 24.1 for i = 59.
      const btTransform pose(
          btQuaternion(unit(random), unit(random), unit(random), 1).normalized(),
          btVector3(unit(random) * 1.5f, 0.5f + static_cast<float>(i) * 0.4f, unit(random) * 1.5f));
      bodies.push_back(std::make_unique<btRigidBody>(1, nullptr, shapes.back().get(), inertia));
      btRigidBody& body = *bodies.back();
      body.setWorldTransform(pose);
      body.setLinearVelocity(btVector3(unit(random), unit(random), unit(random)) * 2);
      body.setAngularVelocity(btVector3(unit(random), unit(random), unit(random)) * 3);
      body.setRestitution(0.3f);
      // Keeps resting bodies awake, so the settled pile goes on being simulated to the last step.
      body.setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(&body);
    }
  }
  // The world holds raw pointers, so the bodies must leave it before the vectors free them. Both
  // vectors are declared after the world and are therefore destroyed first.
  ~TumblingBoxes() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
    world.removeCollisionObject(&floor);
  }

  // Pairs whose bounds are apart while their manifold is empty: the ones our callback passes over.
  int PairsApart() {
    int apart = 0;
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      const btBroadphasePair& p = pairs[i];
      btManifoldArray manifolds;
      if (p.m_algorithm) p.m_algorithm->getAllContactManifolds(manifolds);
      // A pair without an algorithm leaves the array empty and is not counted.
      const bool empty = manifolds.size() == 1 && manifolds[0]->getNumContacts() == 0;
      if (empty && !TestAabbAgainstAabb2(p.m_pProxy0->m_aabbMin, p.m_pProxy0->m_aabbMax,
                                         p.m_pProxy1->m_aabbMin, p.m_pProxy1->m_aabbMax))
        ++apart;
    }
    return apart;
  }
  int ContactPoints() {
    int points = 0;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
      points += dispatcher.getManifoldByIndexInternal(m)->getNumContacts();
    return points;
  }

  // The world takes pointers to the members declared before it, so this order must stay.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape floorShape{btVector3(3, 1, 3)};
  btCollisionObject floor;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

bool SameBits(const btTransform& a, const btTransform& b) {
  // Zeroing first gives a known value to any byte that serializeFloat leaves alone. Comparing bits
  // is stricter than ==: it tells 0 from -0.
  btTransformFloatData x, y;
  std::memset(&x, 0, sizeof x);
  std::memset(&y, 0, sizeof y);
  a.serializeFloat(x);
  b.serializeFloat(y);
  return std::memcmp(&x, &y, sizeof x) == 0;
}

// Passing pairs over must leave every pose exactly as Bullet's own callback does: while boxes fall apart,
// land, pile up, and after one is snatched out of the pile with its contacts still held.
TEST(BoxPairNearCallback, StepsExactlyAsBulletsOwnCallback) {
  TumblingBoxes bullets(false), ours(true);
  int apart = 0, touching = 0;
  for (int step = 0; step < 400; ++step) {
    if (step == 250)
      for (TumblingBoxes* scene : {&bullets, &ours}) {
        btRigidBody& lifted = *scene->bodies[3];
        btTransform pose = lifted.getWorldTransform();
        pose.getOrigin() += btVector3(0, 0.3f, 0.2f);
        lifted.setWorldTransform(pose);
      }
    // With zero substeps Bullet takes the given time as a single step of 0.02 s and does no
    // interpolation.
    bullets.world.stepSimulation(btScalar(0.02), 0);
    ours.world.stepSimulation(btScalar(0.02), 0);
    for (size_t i = 0; i < ours.bodies.size(); ++i)
      ASSERT_TRUE(SameBits(bullets.bodies[i]->getWorldTransform(), ours.bodies[i]->getWorldTransform()))
          << "body " << i << " after step " << step;
    ASSERT_EQ(bullets.ContactPoints(), ours.ContactPoints()) << "after step " << step;
    apart += ours.PairsApart();
    touching += ours.ContactPoints();
  }
  // The scene has both kinds of pair.
  EXPECT_GT(apart, 1000);
  // Both totals run over 400 steps, so 1000 means an average of 2.5 per step.
  EXPECT_GT(touching, 1000);
}

}  // namespace
