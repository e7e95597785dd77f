#pragma once

#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace game {

// The player's weapon, on the first child of the player object. A touch that begins on the play area
// turns the gun towards the point under the finger and, unless the fire delay still runs, fires a rope
// projectile from the pool along the gun's aim; between shots the gun sways slowly left and right.
// Layout read at creation: a child of the gun is the recoil part, a grandchild of that the muzzle; the
// gun's own audio source holds the shot sound.
class RopeGun : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::GameObject>;

  // The child of a player object that carries the rope gun.
  static constexpr int kPlayerChild = 0;
  // The gun's child that is the recoil part, and the path from there to the muzzle: the muzzle is child
  // kMuzzle of the recoil part's child kBarrel.
  static constexpr int kRecoil = 0;
  static constexpr int kBarrel = 0;
  static constexpr int kMuzzle = 0;

  // How far in front of the camera the aimed point lies.
  static constexpr float kAimDistance = 10;
  // How far under the finger the gun looks for what it is aimed at.
  static constexpr float kAimReach = 200;
  static constexpr float kIdleAngle = 20;
  static constexpr float kIdleDelay = 2;
  static constexpr float kRecoilKick = -40;
  static constexpr float kRecoilBack = -0.3f;
  static constexpr float kRecoilTime = 0.1f;

  ObjectRef firePoint;
  ObjectRef gunRecoil;
  engine::Handle<engine::AudioSource> audioSource;
  float firedelay = 0;
  bool inFire = false;
  ObjectRef RopeProjectile;
  std::array<engine::Vec3, 2> rot{};
  int index = 0;
  engine::Quat _targetRotation = engine::Quat::Identity();
  float IdleSpeed = 25;
  bool IdleRotBool = true;
  float delayIdleTime = kIdleDelay;
  engine::Handle<engine::Camera> _camera;
  engine::Touch touch;
  int shotsFired = 0;  // in this level, for the first-shot hint

  void Awake() override;
  void Update() override;

  void shot();
  void SetupFireDelay(float newFireDelay) { firedelay = newFireDelay; }
  void ChRot();
  bool IsPointerOverUi(int fingerId) const;
  void ShotPosition();
  void MovementPosition();
  // The world point a touch at `screenPoint` aims the gun at: the first solid thing under the finger (the
  // player and the ropes aside), or, with nothing there, the point kAimDistance in front of the camera.
  static engine::Vec3 AimPoint(const engine::Camera& camera, engine::Vec2 screenPoint);
  // What the finger's aim can be on: everything but the player, the ropes and the "Ignore Raycast" layer.
  static int AimMask();

 private:
  void HandleTouch();
  void Aim(engine::Vec2 screenPoint);
  engine::Routine FireDelay();
};

}  // namespace game
