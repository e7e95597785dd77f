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

// The muzzle and the recoil part turn with the gun; a few rounds bring their offsets into the aim.
constexpr int kAimRounds = 6;
// The aiming point must lie clearly in front of the gun, or the gun would turn away from the target.
constexpr float kMinimumReach = 0.05f;

}  // namespace

std::optional<RopeAim::Solution> RopeAim::Solve(const engine::Camera& camera, const RopeGun& gun,
                                                Vec3 target) {
  const engine::Transform& gunTransform = gun.GetTransform();
  const Vec3 pivot = gunTransform.Position();
  const Quat gunRotation = gunTransform.Rotation();
  const Quat toGun = gunRotation.Inverse();
  // Both offsets in the gun's own axes: they keep them whichever way the gun turns.
  const engine::GameObject* muzzleObject = gun.firePoint.Get();
  const Vec3 muzzleOffset =
      toGun * ((muzzleObject ? muzzleObject->GetTransform().Position() : pivot) - pivot);
  const engine::GameObject* recoil = gun.gunRecoil.Get();
  const Vec3 flightInGun =
      recoil ? (toGun * recoil->GetTransform().Rotation()) * Vec3::Forward() : Vec3::Forward();

  Vec3 aim = (target - pivot).Normalized();
  Vec3 muzzle = pivot;
  for (int round = 0; round < kAimRounds; ++round) {
    const Quat turned = Quat::LookRotation(aim);
    muzzle = pivot + turned * muzzleOffset;
    const Vec3 wanted = (target - muzzle).Normalized();
    const Vec3 flight = turned * flightInGun;
    aim = (aim + wanted - flight).Normalized();
  }

  const engine::Transform& view = camera.GetTransform();
  const Vec3 forward = view.Forward();
  const float along = Vec3::Dot(aim, forward);
  if (along < kMinimumReach) return std::nullopt;
  const float reach = (RopeGun::kAimDistance - Vec3::Dot(pivot - view.Position(), forward)) / along;
  if (reach < kMinimumReach) return std::nullopt;
  const Vec3 screen = camera.WorldToScreenPoint(pivot + aim * reach);
  if (screen.x < 0 || screen.y < 0 || screen.x > static_cast<float>(engine::Screen::Width()) ||
      screen.y > static_cast<float>(engine::Screen::Height()))
    return std::nullopt;
  return Solution{{screen.x, screen.y}, muzzle};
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
