#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

// The enemy kinds as they look and move; each has its own colours and proportions.
enum class EnemyKind { Grunt, Heavy, Skeleton, Boss };

struct EnemyOptions {
  EnemyKind kind = EnemyKind::Grunt;
  // Walking speed in units per second; negative picks the kind's own.
  float moveSpeed = -1;
  // The id of the enemy's EnemyData record; negative picks the kind's own (see EnemyId).
  int enemyId = -1;
  // The route waypoint (floor) the enemy belongs to.
  int positionIndex = 0;
  // An armed enemy holds a weapon, picked at random, in each hand; an unarmed one has empty holders.
  bool armed = true;
  // Seconds the player must have been within the enemy's pursuit range before it sets off.
  float pursuitDelay = 0;
  // Size against the kind's own; the masses grow with its cube and the drives with them.
  float size = 1;
};

// Builds an enemy: the top-level object tagged "Enemy" with its APRController, and as its first 15
// children the active ragdoll's parts in the order of EnemyBody, each with a rigid body, a box collider, a
// configurable joint and a renderer. The figure stands with its feet at the object's position and faces −Z,
// the side the player comes from: the root's balance drive keeps the facing it had when its joint was made,
// and turning towards a target assumes that facing, so move the object after building it but do not turn it.
//
// Helper children: the root's first child "LockHelper" (aimed at the target) and second child
// "roothandRB" (the hands' anchor after a root hit; it has no rigid body of its own and rides on the
// root's); the head's first child "StunHolder" whose child "StunEffect" is inactive, and its second child
// "HeadSwayEnd" (where the idle sway leans the head); the body's children "testChiz1" and "testChiz2"
// (where a dead enemy's hands are tied, behind its back) and third child "PlayerDetector", whose child
// carries the PlayerHitDetection trigger; the head's third child "EmoteController"; each hand's first
// child "Weapon", the grip (tagged "Weapon" on an armed enemy, with the trigger ropes touch), whose child
// "WeaponHolder" holds the weapons to choose from, each with its EnemyRandomWeapon. Next to the
// APRController sit the Enemy (its record, joints, renderers and falling scream) and the FollowPlayer,
// and on the boss the BossActions.
class EnemyPrefab {
 public:
  // Builds an enemy into the scene being made, under `parent`.
  static engine::GameObject* Build(const EnemyOptions& options = {}, engine::Transform* parent = nullptr);
  // The builder as a template object, for Instantiate and pools.
  static engine::Prefab Template(EnemyOptions options = {});
  // Size of a kind relative to the grunt.
  static float Scale(EnemyKind kind);
  // The box a standing enemy of the kind fills, its feet at the middle of the box's bottom.
  static engine::Vec3 StandingSize(EnemyKind kind);
  static float DefaultMoveSpeed(EnemyKind kind);
  // The EnemyData id a kind uses by default.
  static int EnemyId(EnemyKind kind);
  // A grunt's part standing: the centre of its box relative to the feet, the box's size, and the part's
  // share of the body's weight before the enemies' mass factor.
  struct PartShape {
    engine::Vec3 center, size;
    float mass;
  };
  // The shape of part `part` (an EnemyBody::Part).
  static const PartShape& Shape(int part);
  static engine::Vec3 PartCenter(int part) { return Shape(part).center; }
  static engine::Vec3 PartSize(int part) { return Shape(part).size; }
  // How near the player must come for the boss's leap.
  static constexpr float kBossJumpDistance = 6;
  // The upward speed of the boss's leap, held through its take-off: it rises about a metre and a half.
  static constexpr float kBossJumpSpeed = 6;
};

}  // namespace game
