#pragma once

#include "content/prefabs/EnemyPrefab.h"
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

namespace game {

// How the enemies look: chunky rounded boxes in their kind's colours, with a face on the front (+Z) of
// the head; the heavy wears a steel helmet, the boss a crown, the skeleton is bone with ribs and a skull.
// Meshes and materials are shared by every enemy of a kind.
class EnemyLook {
 public:
  // Adds the renderer of body part `part` (an EnemyBody::Part) whose collider box is `size`.
  static engine::MeshRenderer* Dress(engine::GameObject& object, int part, engine::Vec3 size, EnemyKind kind);
  // The stars circling a stunned enemy's head, as a child of `parent`.
  static engine::GameObject* BuildStunEffect(engine::Transform& parent, float scale);
  // The weapons a hand may hold, as inactive children of its weapon holder: a club, a knife and a hammer,
  // each tagged "Weapon" with a trigger box that turns solid once the weapon is dropped.
  static void BuildWeapons(engine::Transform& holder, float scale);
  // The box around any of those weapons in the hand, at scale 1.
  static constexpr engine::Vec3 kWeaponBounds{0.12f, 0.16f, 0.5f};
  static constexpr engine::Vec3 kWeaponCenter{0, 0.01f, 0.18f};
};

}  // namespace game
