#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyBody.h"

namespace game {

class Enemy;
class RopeGunMover;
class RotatorD;

// The head of a rope projectile. Its first contact of a flight stops the projectile and, by what was
// touched, pushes boxes, sets off barrels, releases weights, knocks weapons out of hands or hits an enemy
// part (the enemy takes the hit, its whole ragdoll is pushed along the shot and a binding rope is left
// on the part). With the special power on, the contact also sets off a blast.
class Rope : public engine::Component {
 public:
  static constexpr const char* kEnemyTag = "Enemy";
  static constexpr const char* kBurrelTag = "Burrel";
  static constexpr const char* kRootName = EnemyBody::Name(EnemyBody::kRoot);

  static constexpr float kBoxRadius = 2;
  static constexpr float kBoxForce = 500;
  static constexpr float kBoxForceRadius = 10;
  static constexpr float kBoxLift = 1;
  static constexpr float kBlastRadius = 10;
  static constexpr float kBlastForce = 1200;
  static constexpr float kBlastLift = 20;
  static constexpr float kSelfDestroyDelay = 0.5f;
  static constexpr int kEnemyBodies = 15;

  engine::Handle<RopeGunMover> ropGunMover;
  engine::Handle<RotatorD> rotator;
  bool hit = false;
  bool joint = false;
  bool root = false;
  bool head = false;
  engine::Color MyColor = engine::Color::White();
  std::vector<engine::Handle<engine::Collider>> objects;
  engine::Handle<engine::Rigidbody> r;

  void Awake() override;
  void OnEnable() override { hit = false; }
  void OnCollisionEnter(const engine::Collision& collision) override;
  // A weapon in an enemy's hand is a trigger riding on the hand (it must not trip the walk); touching
  // it counts as the contact it stands for.
  void OnTriggerEnter(engine::Collider& other) override;

  void SpecialPowerDamage();
  void SelfDestroy();

 private:
  void Dispatch(engine::GameObject& touched);
  void Contact(engine::GameObject& touched);
  void EnemyHit(engine::GameObject& touched);
  void PushBoxes();
  void Closing();
  void Des();
  engine::Routine DesLater();
};

}  // namespace game
