/*
 * Runs particle systems through simulated frames and checks how many particles live, when a system
 * or an effect counts as finished, and how colour, gravity and time scale act on them. Scenes are
 * built inside LoadScene, then time advances by Frames or Seconds. The waits are chosen to fall
 * clearly before or after a lifetime ends, so a frame more or less does not matter.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
class ParticleTest : public testsupport::EngineFixture {
 protected:
  // Emits all its particles at time 0, so they also die together. The duration of 0.1 is shorter
  // than the lifetimes used here: emission is over long before the particles are.
  ParticleSystem* MakeBurst(GameObject* o, int count, float lifetime) {
    auto* ps = o->AddComponent<ParticleSystem>();
    ParticleSettings& s = ps->Settings();
    s.bursts = {{0, count}};
    s.lifetime = lifetime;
    s.duration = 0.1f;
    return ps;
  }
};
}  // namespace

TEST_F(ParticleTest, EffectDeactivatesItsObjectOnceEveryParticleIsDone) {
  GameObject* effect = nullptr;
  ParticleSystem* main = nullptr;
  ParticleSystem* child = nullptr;
  LoadScene([&](Scene&) {
    effect = GameObject::Create("Hit");
    main = MakeBurst(effect, 20, 0.5f);
    child = MakeBurst(GameObject::Create("Sparks", &effect->GetTransform()), 5, 1.0f);
    effect->AddComponent<ParticleEffect>();
  });
  Frames(2);
  EXPECT_EQ(main->ParticleCount(), 20);
  EXPECT_EQ(child->ParticleCount(), 5);
  // A little over 0.6 s in, the parent's particles (0.5 s) are gone and the child's (1 s) are not;
  // the next wait passes 1 s as well.
  Seconds(0.6);
  EXPECT_EQ(main->ParticleCount(), 0);
  EXPECT_TRUE(effect->ActiveSelf());  // the child's longer-lived sparks are still out
  Seconds(0.5);
  EXPECT_FALSE(effect->ActiveSelf());
  // Activated again (as a pool does), it plays from the start and finishes again.
  effect->SetActive(true);
  Frames(1);
  EXPECT_EQ(main->ParticleCount(), 20);
  Seconds(1.2);
  EXPECT_FALSE(effect->ActiveSelf());
}

TEST_F(ParticleTest, RateEmitsOverTheDurationAndLoopingKeepsItAlive) {
  ParticleSystem* once = nullptr;
  ParticleSystem* loop = nullptr;
  LoadScene([&](Scene&) {
    once = GameObject::Create("Once")->AddComponent<ParticleSystem>();
    once->Settings().rate = 50;
    once->Settings().duration = 1;
    once->Settings().lifetime = 5;
    loop = GameObject::Create("Loop")->AddComponent<ParticleSystem>();
    loop->Settings().rate = 10;
    loop->Settings().looping = true;
    loop->Settings().lifetime = 0.2f;
  });
  Seconds(2);
  // 50 a second for one second, and none has died, as each lives 5 s. The tolerance of one allows
  // for frame steps that do not meet the duration exactly.
  EXPECT_NEAR(once->ParticleCount(), 50, 1);
  // Playing ends with emission, whereas a system stays alive until its last particle is gone.
  EXPECT_FALSE(once->IsPlaying());
  EXPECT_TRUE(once->IsAlive());
  EXPECT_TRUE(loop->IsPlaying());
  loop->Stop();
  // Longer than the 0.2 s lifetime, so whatever was out when the loop stopped has died.
  Seconds(0.3);
  EXPECT_FALSE(loop->IsAlive());
}

TEST_F(ParticleTest, StartColourSetBeforePlayColoursNewParticlesAndGravityPullsDown) {
  ParticleSystem* ps = nullptr;
  LoadScene([&](Scene&) {
    auto* o = GameObject::Create("Trail");
    o->GetTransform().SetPosition({0, 10, 0});
    ps = MakeBurst(o, 10, 3);
    ps->Settings().playOnEnable = false;
    ps->Settings().gravity = 1;
    // Without a starting speed, gravity alone moves the particles: from 10 down by 4.905 to about
    // 5.095 after one second. The tolerance leaves room for stepping by frames.
    ps->Settings().speed = 0;
    ps->Settings().endColor = Color::White();
  });
  Frames(3);
  EXPECT_FALSE(ps->IsAlive());
  ps->SetStartColor(Color::Green());
  ps->Play();
  Seconds(1);
  DrawList list;
  ps->CollectDraws(list);
  ASSERT_EQ(list.particles.size(), 1u);
  ASSERT_EQ(list.particles[0].particles.size(), 10u);
  for (const auto& p : list.particles[0].particles) {
    EXPECT_EQ(p.color, Color::Green());
    EXPECT_NEAR(p.position.y, 10 - 0.5f * 9.81f, 0.35f);  // fell about g·t²/2 in one second
  }
}

TEST_F(ParticleTest, PausedTimeFreezesParticles) {
  ParticleSystem* ps = nullptr;
  LoadScene([&](Scene&) { ps = MakeBurst(GameObject::Create("Fx"), 8, 0.5f); });
  Frames(1);
  Time::SetTimeScale(0);
  // Four times the lifetime passes, yet no particle ages while the scale is 0.
  Seconds(2);
  EXPECT_EQ(ps->ParticleCount(), 8);
  Time::SetTimeScale(1);
  Seconds(0.6);
  EXPECT_EQ(ps->ParticleCount(), 0);
}
