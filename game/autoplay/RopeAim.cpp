#include "game/autoplay/RopeAim.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "game/player/RopeGun.h"

namespace game {

using engine::Quat;
using engine::Vec3;

namespace {

// Rounds of correcting the touch for the muzzle's offset from the gun's pivot.
constexpr int kAimRounds = 4;
// Units by which the rope's line may pass beside the target's centre: well inside a head.
constexpr float kMaxMiss = 0.1f;
// What the finger is on must lie clearly away from the gun, or the gun would turn anywhere.
constexpr float kMinimumReach = 0.05f;

}  // namespace

std::optional<RopeAim::Solution> RopeAim::Solve(const engine::Camera& camera, const RopeGun& gun,
                                                Vec3 target) {
  const engine::Transform& gunTransform = gun.GetTransform();
  const Vec3 pivot = gunTransform.Position();
  const Quat toGun = gunTransform.Rotation().Inverse();
  // Both offsets in the gun's own axes: they keep them whichever way the gun turns.
  const engine::GameObject* muzzleObject = gun.firePoint.Get();
  const Vec3 muzzleOffset =
      toGun * ((muzzleObject ? muzzleObject->GetTransform().Position() : pivot) - pivot);
  const engine::GameObject* recoil = gun.gunRecoil.Get();
  const Vec3 flightInGun =
      recoil ? (toGun * recoil->GetTransform().Rotation()) * Vec3::Forward() : Vec3::Forward();

  // Touch the target where it shows; the gun then aims at what the finger is on, and the rope leaves
  // the muzzle, off the gun's pivot, along the recoil part. Where that line misses the target, touch as
  // far beside it the other way, and check again.
  Vec3 touchAt = target;
  for (int round = 0; round < kAimRounds; ++round) {
    const Vec3 screen = camera.WorldToScreenPoint(touchAt);
    if (screen.z <= 0 || screen.x < 0 || screen.y < 0 ||
        screen.x > static_cast<float>(engine::Screen::Width()) ||
        screen.y > static_cast<float>(engine::Screen::Height()))
      return std::nullopt;
    const Vec3 aimed = RopeGun::AimPoint(camera, {screen.x, screen.y});
    if ((aimed - pivot).SqrMagnitude() < kMinimumReach * kMinimumReach) return std::nullopt;
    const Quat turned = Quat::LookRotation(aimed - pivot);
    const Vec3 muzzle = pivot + turned * muzzleOffset;
    const Vec3 flight = turned * flightInGun;
    const Vec3 closest = muzzle + flight * Vec3::Dot(target - muzzle, flight);
    const Vec3 miss = target - closest;
    if (Vec3::Dot(target - muzzle, flight) > 0 && miss.Magnitude() <= kMaxMiss)
      return Solution{{screen.x, screen.y}, muzzle};
    touchAt = touchAt + miss;
  }
  return std::nullopt;
}

float RopeAim::FlightTime(float distance, float acceleration) {
  if (acceleration <= 0) return 0;
  // From rest, each step adds acceleration × step to the speed before moving: after n steps the rope has
  // gone acceleration × step² × n(n + 1)/2.
  const float step = engine::Time::FixedDeltaTime();
  const float n = (std::sqrt(1 + 8 * distance / (acceleration * step * step)) - 1) / 2;
  return n * step;
}

}  // namespace game
