/*
 * Turns a fresh touch into an aimed shot and otherwise sways the gun between two yaw angles. Each
 * frame runs the touch handling first and the idle countdown after it. An accepted touch aims the
 * gun, starts the fire delay, then takes a projectile from the pool and activates it at the
 * muzzle. Two separate timers follow a shot: inFire blocks the next one until the FireDelay
 * routine clears it, and delayIdleTime holds back the sway. Awake resolves the children, sound and
 * camera that these paths use.
 */
#include "game/player/RopeGun.h"

#include "engine/core/Ray.h"
#include "engine/core/Time.h"
#include "engine/core/tween/ObjectTweens.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"
#include "game/GameLayers.h"
#include "game/flow/GameManager.h"
#include "game/player/ObjectPooler.h"

namespace game {

void RopeGun::Awake() {
  gunRecoil = engine::ChildOf(&GetGameObject(), kRecoil);
  firePoint = engine::ChildOf(engine::ChildOf(gunRecoil.Get(), kBarrel), kMuzzle);
  audioSource = GetGameObject().GetComponent<engine::AudioSource>();
  index = 0;
  inFire = false;
  rot = {engine::Vec3(0, kIdleAngle, 0), engine::Vec3(0, -kIdleAngle, 0)};
  _targetRotation = engine::Quat::Euler(rot[0]);
  _camera = engine::Camera::Main();
}

void RopeGun::Update() {
  // While paused, touches are ignored and the idle countdown stands still.
  if (GameManager::instance && GameManager::instance->pause) return;
  HandleTouch();
  if (delayIdleTime <= 0)
    IdleRotBool = true;
  else
    delayIdleTime -= engine::Time::DeltaTime();
}

void RopeGun::HandleTouch() {
  // Only the first finger counts, and only in the frame it lands; dragging or holding neither aims
  // nor fires again.
  if (engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began) {
    const engine::Touch began = engine::Input::GetTouch(0);
    if (IsPointerOverUi(began.fingerId)) return;
    Aim(began.position);
    // Checked after Aim, so a tap during the fire delay still turns the gun without firing.
    if (inFire) return;
    touch = began;
    // Runs before shot(), so whatever PowerUse changes is in place when the activated projectile
    // reads Power and SpecialPower.
    if (GameManager* game = GameManager::instance; game && (game->Power || game->SpecialPower))
      game->PowerUse();
    IdleRotBool = false;
    inFire = true;
    delayIdleTime = kIdleDelay;
    StartRoutine(FireDelay());
    shot();
    return;
  }
  if (!IdleRotBool) return;
  engine::Transform& t = GetTransform();
  // The step is capped by IdleSpeed: at 25 degrees per second the 40 degrees from one side to the
  // other take 1.6 s. The same step brings the gun back from its last aim.
  t.SetLocalRotation(
      engine::Quat::RotateTowards(t.LocalRotation(), _targetRotation, IdleSpeed * engine::Time::DeltaTime()));
  if (t.LocalRotation() == _targetRotation) ChRot();
}

// Aiming at a fixed depth in front of the camera lines the rope up with the finger only when the
// camera sits at the gun; behind and above the player, a rope aimed that way passes metres above what
// the finger is on. So the gun aims at what is under the finger, and at the fixed depth only when the
// finger is on nothing.
engine::Vec3 RopeGun::AimPoint(const engine::Camera& camera, engine::Vec2 screenPoint) {
  const engine::Ray ray = camera.ScreenPointToRay(screenPoint);
  engine::RaycastHit hit;
  // Triggers are ignored, so a tap on a weapon held as a trigger aims at the solid thing behind
  // it.
  if (engine::Physics::Raycast(ray.origin, ray.direction, hit, kAimReach, AimMask(),
                               engine::QueryTriggers::Ignore))
    return hit.point;
  return camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, kAimDistance});
}

int RopeGun::AimMask() {
  return engine::Layers::kDefaultRaycastLayers & ~(1 << GameLayers::kPlayer) &
         ~(1 << GameLayers::kProjectile);
}

void RopeGun::Aim(engine::Vec2 screenPoint) {
  if (const engine::Camera* camera = _camera.Get()) GetTransform().LookAt(AimPoint(*camera, screenPoint));
}

engine::Routine RopeGun::FireDelay() {
  // The delay is read as the routine starts, so a later SetupFireDelay affects the next shot, not
  // this wait.
  co_await engine::WaitForSeconds(firedelay);
  inFire = false;
}

bool RopeGun::IsPointerOverUi(int fingerId) const {
  const engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
  // Being over the UI is not enough: the touch is refused only if something is also selected
  // there.
  return events && events->IsPointerOverUI(fingerId) && events->SelectedObject() != nullptr;
}

void RopeGun::ChRot() {
  index = 1 - index;
  _targetRotation = engine::Quat::Euler(rot[static_cast<size_t>(index)]);
}

void RopeGun::shot() {
  ObjectPooler* pool = ObjectPooler::instance;
  if (!pool) return;
  // Counted before a projectile is found, so the count, recoil and sound go ahead even when the
  // pool yields none.
  ++shotsFired;
  engine::GameObject* projectile = pool->GetObject(ObjectPooler::kProjectile);
  // An exhausted pool is grown once and asked again.
  if (!projectile) {
    pool->ResizePoolSize(ObjectPooler::kProjectile);
    projectile = pool->GetObject(ObjectPooler::kProjectile);
  }
  engine::GameObject* recoil = gunRecoil.Get();
  if (projectile) {
    const engine::GameObject* muzzle = firePoint.Get();
    // Placed before activation, because enabling the projectile starts its flight along its
    // forward axis.
    projectile->GetTransform().SetPositionAndRotation(
        muzzle ? muzzle->GetTransform().Position() : GetTransform().Position(),
        recoil ? recoil->GetTransform().Rotation() : GetTransform().Rotation());
    projectile->SetActive(true);
    RopeProjectile = projectile;
  }
  if (recoil) {
    // The kick adds to the rest pose's quaternion components, as the recoil has always been tuned.
    engine::Transform& t = recoil->GetTransform();
    const engine::Quat q = t.LocalRotation();
    // Two yoyo loops of 0.1 s each bring the part out and back in 0.2 s, together with the slide
    // below.
    engine::Tweens::LocalRotate(t, engine::Vec3(q.x + kRecoilKick, q.y, q.z), kRecoilTime)
        ->SetEase(engine::Ease::Linear)
        ->SetLoops(2, engine::LoopType::Yoyo);
    engine::Tweens::LocalMoveZ(t, kRecoilBack, kRecoilTime)
        ->SetEase(engine::Ease::Linear)
        ->SetLoops(2, engine::LoopType::Yoyo);
  }
  if (audioSource) audioSource->Play();
}

// A one-way tilt without loops: the part stays tilted until MovementPosition brings the x angle
// back to 0.
void RopeGun::ShotPosition() {
  if (engine::GameObject* recoil = gunRecoil.Get()) {
    engine::Transform& t = recoil->GetTransform();
    const engine::Quat q = t.LocalRotation();
    engine::Tweens::LocalRotate(t, engine::Vec3(q.x + 16.25f, q.y, q.z), 0.2f)->SetEase(engine::Ease::Linear);
  }
}

void RopeGun::MovementPosition() {
  if (engine::GameObject* recoil = gunRecoil.Get()) {
    engine::Transform& t = recoil->GetTransform();
    const engine::Quat q = t.LocalRotation();
    engine::Tweens::LocalRotate(t, engine::Vec3(0, q.y, q.z), 0.1f)->SetEase(engine::Ease::Linear);
  }
}

}  // namespace game
