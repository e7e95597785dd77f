/*
 * Finds the bodies around the blast when the object is enabled, lets each body's parent react by
 * its tag, then pushes the body. Awake settles the strength first, as OnEnable uses it.
 */
#include "game/player/Explotion.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/APRController.h"
#include "game/enemies/Enemy.h"
#include "game/feedback/VibrationManager.h"
#include "game/player/AutoPhysics.h"

namespace game {

void Explotion::Awake() {
  _audioSource = GetGameObject().GetComponent<engine::AudioSource>();
  if (!pro) {
    lift = kNormalLift;
    ImpactForce = kNormalForce;
    ImpactRadius = kNormalRadius;
  }
  if (engine::AudioSource* source = _audioSource.Get()) source->Play();
}

void Explotion::OnEnable() {
  if (engine::Transform* parent = GetTransform().Parent())
    engine::Destroy(&parent->GetGameObject(), kDebrisLife);
  if (VibrationManager* vibration = VibrationManager::instance) vibration->DoVibrate(1);
  const engine::Vec3 center = GetTransform().Position();
  // Held as handles because a reaction to one body may destroy others still waiting in the list.
  std::vector<engine::Handle<engine::Rigidbody>> bodies;
  for (engine::Collider* collider : engine::Physics::OverlapSphere(center, ImpactRadius))
    bodies.emplace_back(collider->GetGameObject().GetComponent<engine::Rigidbody>());
  for (const auto& handle : bodies) {
    engine::Rigidbody* body = handle.Get();
    engine::Transform* parentTransform = body ? body->GetTransform().Parent() : nullptr;
    // A body without a parent is passed over entirely, push included.
    if (!parentTransform) continue;
    engine::GameObject& parent = parentTransform->GetGameObject();
    // Runs once per body found, so an enemy with several parts in range gets the call several
    // times.
    if (parent.CompareTag(Enemy)) {
      if (pro) {
        if (auto* enemy = parent.GetComponent<game::Enemy>()) enemy->MassiveImpact();
      } else if (auto* apr = parent.GetComponent<APRController>()) {
        apr->MoveStress();
      }
    } else if (parent.CompareTag(Pole)) {
      // Released before the push below, since a kinematic body does not respond to forces.
      if (auto* pole = parent.GetComponent<AutoPhysics>()) pole->DynamicAll();
    }
    // Looked up again because the reaction above may have removed the body.
    if ((body = handle.Get()))
      body->AddExplosionForce(ImpactForce, center, ImpactRadius, lift, engine::ForceMode::Force);
  }
}

}  // namespace game
