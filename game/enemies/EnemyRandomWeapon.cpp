#include "game/enemies/EnemyRandomWeapon.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void EnemyRandomWeapon::Awake() {
  engine::Transform& holder = GetTransform();
  if (holder.ChildCount() == 0) return;
  engine::GameObject& chosen =
      holder.GetChild(engine::Random::Global().Range(0, holder.ChildCount()))->GetGameObject();
  weapon = &chosen;
  chosen.SetActive(true);
}

void EnemyRandomWeapon::ReleaseWeapon() {
  engine::GameObject* held = weapon.Get();
  if (!held || release) return;
  release = true;
  engine::Transform* hand = GetTransform().Parent();
  engine::Transform* grandparent = hand ? hand->Parent() : nullptr;
  held->GetTransform().SetParent(grandparent, true);
  // Held, the weapon's collider is a trigger riding on the hand so that it does not trip the walk; once
  // dropped it lands on the ground like any loose object.
  if (auto* collider = held->GetComponent<engine::Collider>()) collider->SetTrigger(false);
  held->AddComponent<engine::Rigidbody>();
}

}  // namespace game
