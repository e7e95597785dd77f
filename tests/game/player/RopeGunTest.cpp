/*
 * Drives the rope gun with simulated touches in a scene opened by the player fixture, then reads
 * back the gun's fields, its transforms and the projectile pool. Arm opens the scene, enables the
 * gun, sets its fire delay and stops the pooled projectiles from moving, so it has to run before a
 * test taps or measures sway. With the projectiles held still, counting the active copies in the
 * pool counts the shots of the last two seconds. The waits in the tests are picked to fall just
 * before or just after the gun's own timers.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/RopeGunMover.h"
#include "tests/game/player/PlayerFixture.h"

using engine::GameObject;
using engine::PointerEvent;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using game::ObjectPooler;

namespace {

// Two separate screen points, so a test can tell whether a later tap turned the gun away from the
// first aim.
constexpr Vec2 kAimPoint{520, 880};
constexpr Vec2 kOtherAimPoint{200, 760};
// The waits of the fire delay test straddle this value: 0.2 s after a shot is inside it, 0.6 s is
// past it.
constexpr float kFireDelay = 0.56f;

class RopeGunTest : public testsupport::PlayerFixture {
 protected:
  // Starts play for the gun as the level flow does.
  void Arm() {
    Open();
    Frames(2);
    // Opening the scene leaves the gun disabled, as the layout test checks, so it has to be
    // switched on here.
    Gun().SetEnabled(true);
    Gun().SetupFireDelay(kFireDelay);
    // The projectiles hang where they are fired until their 2 s timeout, so that only the gun decides
    // how many are out.
    for (const auto& copy : Pool()._objectsPools.at(ObjectPooler::kProjectile))
      copy->GetComponent<game::RopeGunMover>()->speed = 0;
  }

  static engine::Transform& GunTransform() { return Gun().GetTransform(); }
  static engine::Transform& Recoil() { return Gun().gunRecoil->GetTransform(); }
  // Lists active copies in pool order. A copy drops out once its 2 s timeout ends, so tests that
  // count shots must finish within that time of the first one.
  static std::vector<GameObject*> FlyingProjectiles() {
    std::vector<GameObject*> out;
    for (const auto& copy : Pool()._objectsPools.at(ObjectPooler::kProjectile))
      if (copy && copy->ActiveSelf()) out.push_back(copy.Get());
    return out;
  }
  // Where the muzzle is with the recoil part at rest: the kick moves it right after the shot.
  static Vec3 MuzzleAtRest() {
    // Adds the two local offsets straight onto the gun's transform, leaving out the recoil part's
    // current rotation and shift. This holds only while the barrel itself has no rotation or scale
    // and the recoil part rests at the gun's origin.
    const engine::Transform& barrel = *Recoil().GetChild(0);
    return GunTransform().TransformPoint(barrel.LocalPosition() + barrel.GetChild(0)->LocalPosition());
  }
  // The angle between the gun's aim and the point a touch at `screen` aims it at.
  static float AimError(Vec2 screen) {
    const Vec3 target = game::RopeGun::AimPoint(*engine::Camera::Main(), screen);
    return Vec3::Angle(GunTransform().Forward(), target - GunTransform().Position());
  }
};

}  // namespace

// Uses Open without Arm, because Arm would enable the gun and hide its initial state. The child
// path checked here, gun to recoil part to barrel to muzzle, is the one MuzzleAtRest relies on.
TEST_F(RopeGunTest, LayoutIsReadAtCreation) {
  Open();
  GameObject& gun = GunTransform().GetGameObject();
  EXPECT_EQ(Gun().gunRecoil.Get(), &gun.GetTransform().GetChild(0)->GetGameObject());
  EXPECT_EQ(Gun().firePoint.Get(), &Recoil().GetChild(0)->GetChild(0)->GetGameObject());
  EXPECT_EQ(Gun().audioSource.Get(), gun.GetComponent<engine::AudioSource>());
  EXPECT_NE(Gun().audioSource->Clip(), nullptr) << "the shot sound";
  EXPECT_EQ(Gun()._camera.Get(), engine::Camera::Main());
  EXPECT_EQ(Gun().rot[0], Vec3(0, 20, 0));
  EXPECT_EQ(Gun().rot[1], Vec3(0, -20, 0));
  EXPECT_FALSE(Gun().Enabled()) << "the gun waits for play";
}

TEST_F(RopeGunTest, AimsAtWhatIsUnderTheFingerAndTenUnitsAheadOverNothing) {
  Arm();
  const engine::Camera& camera = *engine::Camera::Main();
  GameObject* post = GameObject::Create("Post");
  // At 25 units the post lies well beyond the ten-unit fallback, so a ray that missed it could not
  // give a matching depth.
  post->GetTransform().SetPosition(GunTransform().Position() + Vec3(1, 0, 25));
  post->AddComponent<engine::BoxCollider>()->SetSize({1, 4, 1});
  // No frame runs between creating the post and the first AimPoint call, so the physics world must
  // be told of the new collider's place.
  engine::Engine::Current().GetModule<engine::PhysicsWorld>()->SyncTransforms();
  const Vec3 onScreen = camera.WorldToScreenPoint(post->GetTransform().Position());
  const Vec3 aimed = game::RopeGun::AimPoint(camera, {onScreen.x, onScreen.y});
  EXPECT_NEAR(aimed.z, post->GetTransform().Position().z - 0.5f, 0.05f) << "the post's near face";
  EXPECT_NEAR(aimed.x, post->GetTransform().Position().x, 0.3f);

  const Vec2 sky{360, 1270};
  EXPECT_LT(
      Vec3::Distance(game::RopeGun::AimPoint(camera, sky), camera.ScreenToWorldPoint({sky.x, sky.y, 10})),
      1e-3f)
      << "nothing under the finger";
  Touch(PointerEvent::Kind::Down, {onScreen.x, onScreen.y});
  Frames(1);
  EXPECT_LT(Vec3::Angle(GunTransform().Forward(), aimed - GunTransform().Position()), 0.5f);
}

TEST_F(RopeGunTest, TapAimsAndFiresAPooledProjectileFromTheMuzzle) {
  Arm();
  Touch(PointerEvent::Kind::Down, kAimPoint);
  Frames(1);
  EXPECT_LT(AimError(kAimPoint), 0.5f);
  auto flying = FlyingProjectiles();
  ASSERT_EQ(flying.size(), 1u);
  EXPECT_EQ(flying[0], Pool()._objectsPools[0][0].Get()) << "the first free copy";
  EXPECT_EQ(Gun().RopeProjectile.Get(), flying[0]);
  // Arm set the speed to zero, so after a frame the projectile is still where it was fired, while
  // the recoil has already begun to move the real muzzle.
  EXPECT_LT(Vec3::Distance(flying[0]->GetTransform().Position(), MuzzleAtRest()), 0.01f);
  EXPECT_LT(Vec3::Angle(flying[0]->GetTransform().Forward(), GunTransform().Forward()), 0.5f)
      << "the projectile takes the gun's aim";
  EXPECT_TRUE(Gun().inFire);
  EXPECT_FALSE(Gun().IdleRotBool);
  EXPECT_TRUE(Gun().audioSource->IsPlaying()) << "the shot sound";
}

TEST_F(RopeGunTest, HeldFingerFiresOnce) {
  Arm();
  Touch(PointerEvent::Kind::Down, kAimPoint);
  // Long enough for two more shots at a 0.56 s delay if holding repeated them, yet short enough
  // that the first projectile is still out when the second is counted.
  Seconds(1.5);
  EXPECT_EQ(FlyingProjectiles().size(), 1u);
  Touch(PointerEvent::Kind::Up, kAimPoint);
  Frames(1);
  Tap(kAimPoint);
  EXPECT_EQ(FlyingProjectiles().size(), 2u) << "a new touch fires again";
}

TEST_F(RopeGunTest, TapWithinTheFireDelayOnlyAims) {
  Arm();
  Tap(kAimPoint);
  Seconds(0.2);
  Tap(kOtherAimPoint);
  EXPECT_LT(AimError(kOtherAimPoint), 0.5f) << "it still turns";
  EXPECT_EQ(FlyingProjectiles().size(), 1u);
  EXPECT_TRUE(Gun().inFire);
  // 0.2 s and 0.4 s make 0.6 s since the first shot, just past the 0.56 s delay.
  Seconds(0.4);
  EXPECT_FALSE(Gun().inFire) << "0.56 s after the shot";
  Tap(kAimPoint);
  EXPECT_EQ(FlyingProjectiles().size(), 2u);
}

TEST_F(RopeGunTest, TouchOverSelectedUiNeitherAimsNorFires) {
  struct Case {
    const char* what;
    bool selectable;
    size_t shots;
  };
  for (Case c :
       {Case{"a button, selected by the press", true, 0}, Case{"a picture, nothing selected", false, 1}}) {
    SCOPED_TRACE(c.what);
    // Assigned before Arm, which opens the scene. The lambda refers to the loop's `c`, so it must
    // not be run after this iteration.
    extra = [&] {
      auto* canvas = GameObject::Create("Hud")->AddComponent<engine::ui::Canvas>();
      auto* rect =
          GameObject::Create("Target", &canvas->GetTransform())->AddComponent<engine::ui::RectTransform>();
      rect->SetSizeDelta({900, 900});
      rect->GetGameObject().AddComponent<engine::ui::Image>();
      if (c.selectable) rect->GetGameObject().AddComponent<engine::ui::Button>();
    };
    Arm();
    // Low on the screen, over the picture: aimed there the gun would point well down; swaying it only
    // turns about Y.
    const Vec2 touch{360, 400};
    Tap(touch);
    EXPECT_EQ(FlyingProjectiles().size(), c.shots);
    if (c.shots == 0) {
      EXPECT_GT(AimError(touch), 10.0f);
    } else {
      EXPECT_LT(AimError(touch), 0.5f);
    }
  }
}

TEST_F(RopeGunTest, PauseStopsInputAndIdleSway) {
  Arm();
  // Lets the sway carry the gun about 5 degrees, so that the pause catches it in mid-swing.
  Seconds(0.2);
  Game().pause = true;
  const Quat rest = GunTransform().LocalRotation();
  const float idleLeft = Gun().delayIdleTime;
  Tap(kAimPoint);
  Seconds(1);
  EXPECT_TRUE(FlyingProjectiles().empty());
  EXPECT_EQ(GunTransform().LocalRotation(), rest);
  EXPECT_EQ(Gun().delayIdleTime, idleLeft);
  Game().pause = false;
  Tap(kAimPoint);
  EXPECT_EQ(FlyingProjectiles().size(), 1u);
}

TEST_F(RopeGunTest, IdleSwaySwingsTwentyDegreesEachWayAtTwentyFivePerSecond) {
  Arm();
  ASSERT_EQ(GunTransform().LocalRotation(), Quat::Identity());
  Seconds(0.4);
  EXPECT_NEAR(Quat::Angle(GunTransform().LocalRotation(), Quat::Identity()), 25 * 0.4f, 0.6f);
  EXPECT_GT(GunTransform().Forward().x, 0) << "towards +20 about Y first";
  Seconds(0.45);
  EXPECT_EQ(Gun().index, 1) << "+20 reached after 0.8 s";
  Seconds(1.6);
  EXPECT_EQ(Gun().index, 0) << "then 40 degrees to -20";
  // The swing arrives at -20 after 0.8 + 1.6 = 2.4 s. At 2.45 s it has already turned back about
  // 1.25 degrees, hence the 1.5 tolerance.
  EXPECT_LT(Quat::Angle(GunTransform().LocalRotation(), Quat::Euler(0, -20, 0)), 1.5f);
}

TEST_F(RopeGunTest, ShotStopsTheSwayForTwoSeconds) {
  Arm();
  Tap(kAimPoint);
  const Quat aimed = GunTransform().LocalRotation();
  Seconds(1.9);
  EXPECT_FALSE(Gun().IdleRotBool);
  EXPECT_EQ(GunTransform().LocalRotation(), aimed);
  Seconds(0.2);
  EXPECT_TRUE(Gun().IdleRotBool);
  Frames(2);
  EXPECT_NE(GunTransform().LocalRotation(), aimed);
}

TEST_F(RopeGunTest, RecoilKicksFortyDegreesAndBackInTwoTenths) {
  Arm();
  Tap(kAimPoint);
  float kick = 0, back = 0;
  // Sampled once a frame, the peak can fall between two samples, so the kick is compared loosely.
  // The loop outlasts the recoil to see it return to rest.
  for (int f = 0; f < 18; ++f) {
    kick = std::max(kick, Quat::Angle(Recoil().LocalRotation(), Quat::Identity()));
    back = std::min(back, Recoil().LocalPosition().z);
    Frames(1);
  }
  EXPECT_NEAR(kick, 40, 7);
  EXPECT_NEAR(back, -0.3f, 0.06f);
  EXPECT_LT(Quat::Angle(Recoil().LocalRotation(), Quat::Identity()), 0.5f);
  EXPECT_NEAR(Recoil().LocalPosition().z, 0, 1e-3f);
}

TEST_F(RopeGunTest, ExhaustedProjectilePoolGrowsByFiveAndFiresTheFirstNewCopy) {
  Arm();
  // Refers to the pool's own list, so the growth caused by the tap shows here. The old size `n` is
  // then the index of the first new copy.
  auto& pool = Pool()._objectsPools[ObjectPooler::kProjectile];
  const size_t n = pool.size();
  for (const auto& copy : pool) {
    copy->GetTransform().SetPosition({0, 50, 0});  // clear of the floor
    copy->SetActive(true);
  }
  Tap(kAimPoint);
  ASSERT_EQ(pool.size(), n + 5);
  EXPECT_TRUE(pool[n]->ActiveSelf());
  for (size_t k = n + 1; k < n + 5; ++k) EXPECT_FALSE(pool[k]->ActiveSelf());
  // Fired from the muzzle, it has flown for a frame since.
  EXPECT_LT(Vec3::Distance(pool[n]->GetTransform().Position(), MuzzleAtRest()), 0.05f);
}
