#pragma once

#include "content/prefabs/EnemyPrefab.h"
#include "engine/core/GameObject.h"

namespace game {

// The animated (not ragdoll) figures of the cutscenes and the 3D stage, in the enemies' look. Each stands
// with its feet at its object's position and faces +Z; the object carries its Animator, an AudioSource
// (its voice) and a SoundPlayer whose sound kinds its clips' events play. The parts are named as the
// procedural clips expect (Body at the hips, Head, ArmL, ArmR, LegL, LegR).
//
//   princess: triggers "Terrified" and "Idle", integer "Victory" 1 to 4 (four dances)
//   boss:     triggers "Attack", "GOGO" (a roar, then pointing ahead) and "Victory" (jumping for joy)
//   man:      trigger "Run" (root motion along his facing), integer "Victory" 1 (jumping) or 2 (fist pump);
//             his first child "RunDust" is an inactive trail of dust at his feet
//   king:     triggers "Idle2" (looking around, the state he starts in) and "Celebrate"
//   cage:     children "Bars", "Roof" and, third, "Landed" (inactive: a dust burst and the padlock)
class CutsceneFigures {
 public:
  static engine::GameObject* Princess(engine::Transform* parent);
  static engine::GameObject* Boss(engine::Transform* parent);
  // A man in the look of enemy kind `kind` (a boss-kind man looks like the boss but has the men's moves).
  static engine::GameObject* Man(EnemyKind kind, engine::Transform* parent);
  // Dresses `king` as the king: his parts below it and his Animator, voice and sound set on it.
  static void King(engine::GameObject& king);
  static engine::GameObject* Cage(engine::Transform* parent);

  // The cage's height and width.
  static constexpr float kCageHeight = 2.3f;
  static constexpr float kCageWidth = 1.5f;
  // How fast the men run off, units per second.
  static constexpr float kRunSpeed = 4.5f;
};

}  // namespace game
