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
  // Held, the weapon rides on the hand: ropes reach it through the grip's trigger, on a layer that only
  // ropes touch, and its own box is off. Dropped, it lands on the ground like any loose object, and the
  // grip's trigger goes with it.
  for (engine::Transform* t : {&GetTransform(), hand})
    if (t && t->GetGameObject().CompareTag(kWeaponTag))
      if (auto* box = t->GetGameObject().GetComponent<engine::Collider>()) box->SetEnabled(false);
  for (engine::Collider* collider : held->GetComponentsInChildren<engine::Collider>(true)) {
    collider->SetTrigger(false);
    collider->SetEnabled(true);
    collider->GetGameObject().SetLayer(0);
  }
  held->SetLayer(0);
  held->AddComponent<engine::Rigidbody>();
}

}  // namespace game
