#include "game/enemies/EnemyRandomWeapon.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

namespace {
constexpr size_t kWeaponsPerEnemy = 2;
}  // namespace

void EnemyRandomWeapon::Awake() {
  engine::Transform& holder = GetTransform();
  if (holder.ChildCount() == 0) return;
  engine::GameObject& chosen =
      holder.GetChild(engine::Random::Global().Range(0, holder.ChildCount()))->GetGameObject();
  weapon = &chosen;
  chosen.SetActive(true);
  // What ReleaseWeapon needs, made now: its collider list, room for the weapon beside the hand (both
  // hands' weapons may go there) and the body the dropped weapon falls with.
  chosen.GetComponentsInChildren(colliders_, true);
  if (engine::Transform* hand = holder.Parent())
    if (engine::Transform* grandparent = hand->Parent()) grandparent->ReserveMoreChildren(kWeaponsPerEnemy);
  dropBody_ = std::make_unique<engine::Rigidbody>();
  chosen.ReserveComponents(chosen.Components().size() + 1);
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
  held->GetComponentsInChildren(colliders_, true);
  for (engine::Collider* collider : colliders_) {
    collider->SetTrigger(false);
    collider->SetEnabled(true);
    collider->GetGameObject().SetLayer(0);
  }
  held->SetLayer(0);
  if (dropBody_)
    held->AttachComponent(std::move(dropBody_));
  else
    held->AddComponent<engine::Rigidbody>();
}

}  // namespace game
