/*
 * Tests small self-contained level objects one group at a time: a body released by a shot, a sound
 * zone, a ball that fells enemies, spinners, and objects that shrink or vanish with time. Each
 * test builds its objects by hand, sets their fields, lets time pass and then reads transforms,
 * bodies, handles and sound sources. Tests that involve sound call Sounds before the first frame,
 * so the clips can be found by id.
 */
#include <gtest/gtest.h>

#include "content/prefabs/EnemyPrefab.h"
#include "content/sound/ClipBank.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/SFX_Manager.h"
#include "game/player/AutoDestroy.h"
#include "game/player/Ball.h"
#include "game/player/Invisible.h"
#include "game/player/Pandoll.h"
#include "game/player/Parkor.h"
#include "game/player/RotateThis.h"
#include "game/player/Rotator.h"
#include "game/player/StaticRotate.h"
#include "tests/game/player/RopeFixture.h"

using engine::GameObject;
using engine::Handle;
using engine::Quat;
using engine::Vec3;

namespace {

class PropsTest : public ropetest::RopeFixture {
 protected:
  // The game's sound effects, played by clip id on one source.
  static game::AudioManager& Sounds() {
    // Each call creates another manager, so a test calls this once and keeps the reference. Play
    // on awake is off, so the source is silent until a clip is started.
    GameObject* object = GameObject::Create("AudioManager");
    object->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
    auto* audio = object->AddComponent<game::AudioManager>();
    auto table = std::make_shared<game::SFX_Manager>();
    table->audios = game::ClipBank::Shared().Clips();
    // The table is filled before the move, which leaves the local pointer empty.
    audio->sfxManager = std::move(table);
    return *audio;
  }
};

TEST_F(PropsTest, APandollShotTwiceIsReleasedOnce) {
  GameObject* holder = GameObject::Create("Pandoll");
  GameObject* weight = GameObject::Create("Weight", &holder->GetTransform());
  weight->GetTransform().SetPosition({0, 5, 0});
  auto* body = weight->AddComponent<engine::Rigidbody>();
  // Kinematic keeps the weight in place until Shot releases it. With gravity off as well, the
  // velocity read afterwards holds nothing but the push from the shot.
  body->SetKinematic(true);
  body->SetUseGravity(false);
  GameObject* marker = GameObject::Create("Line", &holder->GetTransform());
  auto* pandoll = holder->AddComponent<game::Pandoll>();
  pandoll->lineQuad = marker;
  pandoll->ForcePower = 6;
  game::AudioManager& sounds = Sounds();
  Frames(1);
  pandoll->Shot();
  EXPECT_EQ(sounds.audioSource->Clip(), sounds.GetAudio(game::Pandoll::kReleaseClip));
  EXPECT_TRUE(sounds.audioSource->IsPlaying());
  // Stopped by hand so that a sound from the second shot would show. Otherwise the first clip
  // might still be playing and look like a new one.
  sounds.audioSource->Stop();
  EXPECT_FALSE(pandoll->isActive);
  EXPECT_FALSE(pandoll->_animate);
  EXPECT_FALSE(marker->ActiveSelf());
  EXPECT_FALSE(body->IsKinematic());
  EXPECT_LT(Vec3::Distance(body->Velocity(), Vec3::Forward() * 6), 1e-3f) << "its forward axis × ForcePower";
  // Were the push added again, the velocity would be 12 along the axis and not 6.
  pandoll->Shot();
  EXPECT_LT(Vec3::Distance(body->Velocity(), Vec3::Forward() * 6), 1e-3f) << "a second shot does nothing";
  EXPECT_FALSE(sounds.audioSource->IsPlaying()) << "and sounds nothing";
}

TEST_F(PropsTest, ASoundZonePlaysOneOfItsTwoClipsWhenThePlayerWalksIn) {
  game::AudioManager& sounds = Sounds();
  GameObject* zone = GameObject::Create("SoundZone");
  zone->AddComponent<engine::BoxCollider>()->SetTrigger(true);
  auto* source = zone->AddComponent<engine::AudioSource>();
  source->SetPlayOnAwake(false);
  zone->AddComponent<game::Parkor>();
  // Makes a body that can enter the zone; the two differ only in tag and starting place. Kinematic
  // bodies stay where they are put until MovePosition takes them into the zone.
  auto walker = [](const char* tag, Vec3 at) {
    GameObject* object = GameObject::Create(tag);
    object->SetTag(tag);
    object->GetTransform().SetPosition(at);
    object->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    object->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    return object;
  };
  GameObject* stranger = walker("Box", {0, 0, -3});
  GameObject* playerWalker = walker("Player", {3, 0, 0});
  Frames(1);
  // Which of the two clips is chosen is not fixed, so either passes. The choice is already made
  // after the first frame, before anyone enters.
  EXPECT_TRUE(source->Clip() == sounds.GetAudio(40) || source->Clip() == sounds.GetAudio(41));
  // The stranger goes in first and stays, so the sound that follows can only come from the
  // player's entry.
  stranger->GetComponent<engine::Rigidbody>()->MovePosition({0, 0, 0});
  Run(0.1);
  EXPECT_FALSE(source->IsPlaying()) << "only the player sets it off";
  playerWalker->GetComponent<engine::Rigidbody>()->MovePosition({0, 0, 0});
  Run(0.1);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(PropsTest, ABallBringsDownTheEnemyItTouches) {
  Floor();
  game::Enemy* enemy = SpawnEnemy({0, 0, 0});
  // Lets the enemy settle before the position of its body is read to aim the ball.
  Run(0.3);
  GameObject* ball = GameObject::Create("Ball");
  // Starts 1.5 units short of the body along z. At 8 units per second the ball gets there in under
  // 0.19 s, well within the 0.5 s below, and without gravity it keeps its height.
  ball->GetTransform().SetPosition(enemy->rb[game::EnemyBody::kBody]->Position() - Vec3(0, 0, 1.5f));
  ball->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
  auto* body = ball->AddComponent<engine::Rigidbody>();
  body->SetUseGravity(false);
  ball->AddComponent<game::Ball>();
  body->SetVelocity({0, 0, 8});
  Run(0.5);
  EXPECT_TRUE(enemy->dead);
}

TEST_F(PropsTest, SpinnersTurnAboutTheirUpAxisAndTheCurveRotatorKeepsOnlyTheYaw) {
  GameObject* up = GameObject::Create("Up");
  up->AddComponent<game::StaticRotate>()->speed = 30;
  GameObject* down = GameObject::Create("Down");
  down->AddComponent<game::RotateThis>()->rotateSpeed = 30;
  GameObject* swaying = GameObject::Create("Swaying");
  swaying->GetTransform().SetEulerAngles({20, 35, 10});
  swaying->AddComponent<game::Rotator>()->curve = engine::AnimationCurve({{0, 0, 0, 0}, {5, 0, 0, 0}});
  GameObject* turning = GameObject::Create("Turning");
  auto* rotator = turning->AddComponent<game::Rotator>();
  // The curve stays at 1 from time 0 to 10, so only `speed` sets the turn. It is applied per frame
  // and not per second: 2 degrees × 60 frames = 120.
  rotator->curve = engine::AnimationCurve::Linear(0, 1, 10, 1);
  rotator->speed = 2;
  // Sixty frames are one second, so a speed of 30 degrees per second gives a turn of 30.
  Frames(60);
  EXPECT_NEAR(Quat::Angle(up->GetTransform().Rotation(), Quat::Euler(0, 30, 0)), 0, 0.5f);
  // The same positive speed turns this one the other way, hence -30.
  EXPECT_NEAR(Quat::Angle(down->GetTransform().Rotation(), Quat::Euler(0, -30, 0)), 0, 0.5f);
  EXPECT_NEAR(Quat::Angle(swaying->GetTransform().Rotation(), Quat::Euler(0, 35, 0)), 0, 0.01f)
      << "a zero curve keeps the yaw and drops pitch and roll";
  EXPECT_NEAR(Quat::Angle(turning->GetTransform().Rotation(), Quat::Euler(0, 120, 0)), 0, 0.5f)
      << "2° a frame";
}

TEST_F(PropsTest, ShortLivedObjectsShrinkOrGoOnTime) {
  GameObject* fading = GameObject::Create("Fading");
  fading->AddComponent<game::Invisible>();
  // Held by handle, because the object is destroyed during the test and the handle then tests
  // false.
  Handle<GameObject> gone = GameObject::Create("Gone");
  gone->AddComponent<game::AutoDestroy>();
  // The waits add up to checks at 1.9, 2.1, 2.4 and 3.1 s. One object must vanish between the
  // first two; the other keeps its full size until 2.4 s and has shrunk to zero by 3.1 s.
  Run(1.9);
  EXPECT_TRUE(gone);
  Run(0.2);
  EXPECT_FALSE(gone);
  Run(0.3);
  EXPECT_EQ(fading->GetTransform().LocalScale(), Vec3::One());
  Run(0.7);
  EXPECT_EQ(fading->GetTransform().LocalScale(), Vec3::Zero());
}

}  // namespace
