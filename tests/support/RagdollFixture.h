#pragma once

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyBody.h"

namespace testsupport {

// A 15-body humanoid built as the enemies' bodies are (game::EnemyBody: the parts as the enemy object's
// children in that order, their names, tags, joints and joint limits; the grunt's boxes), each with a
// rigid body, a box collider and a configurable joint (the root's joint ties it to the world with free
// linear motion), standing on its feet at the enemy object's position, facing the object's forward. It
// has the parts' own masses without the enemies' mass factor and the controller's default springs below,
// so that it tests the engine's joints without the enemies' tuning.
using enum game::EnemyBody::Part;

// The drive springs of the enemies' presets.
constexpr float kBalanceStrength = 5000;
constexpr float kLimbStrength = 500;
constexpr float kCoreStrength = 1500;
constexpr float kDriveOff = 25;

struct Ragdoll {
  engine::Handle<engine::GameObject> object;
  std::array<engine::Handle<engine::Rigidbody>, kPartCount> bodies;
  std::array<engine::Handle<engine::ConfigurableJoint>, kPartCount> joints;

  engine::Rigidbody& Body(int part) const { return *bodies[part]; }
  engine::ConfigurableJoint& Joint(int part) const { return *joints[part]; }
  engine::Vec3 PelvisPosition() const { return bodies[kRoot]->Position(); }
  // Degrees between the pelvis's up axis and the world's.
  float Tilt() const;
  float TotalMass() const;
};

// The "Ground" layer (layer 8), named on first use.
int GroundLayer();
// A static box on the "Ground" layer whose top face is at `top`.
engine::GameObject* BuildGround(engine::Vec3 top, engine::Vec3 size = {40, 1, 40});
// Builds the ragdoll standing at `feet`, turned by `yawDegrees`, in balanced drives. With `keepAwake` its
// bodies never sleep.
Ragdoll BuildRagdoll(engine::Vec3 feet, float yawDegrees = 0, bool keepAwake = true);
// The balanced state: balance drive on the root, pose drives on the head, arms, legs and feet.
void ApplyBalancedDrives(const Ragdoll& ragdoll);
// The ragdoll state: the weak drive everywhere but the torso and the hands.
void ApplyRagdollDrives(const Ragdoll& ragdoll);

}  // namespace testsupport
