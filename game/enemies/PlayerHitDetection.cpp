/*
 * Loses the level when the player's tag enters the trigger while the enemy found above this object
 * in Awake is alive. A dead enemy's detector ignores the contact.
 */
#include "game/enemies/PlayerHitDetection.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/enemies/Enemy.h"
#include "game/flow/GameManager.h"

namespace game {

void PlayerHitDetection::Awake() {
  _myEnemy = GetGameObject().GetComponentInParent<Enemy>();
}

void PlayerHitDetection::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetGameObject().CompareTag(_playerTag)) return;
  const Enemy* enemy = _myEnemy.Get();
  if (!enemy || enemy->dead) return;
  if (GameManager::instance) GameManager::instance->LoseGame();
  // Comes last because the destroyed parent holds this component's own object.
  if (engine::Transform* parent = GetTransform().Parent()) engine::Destroy(&parent->GetGameObject());
}

}  // namespace game
