/*
 * Sorts whatever enters the trigger by its parent's tag first, then by its own name and tag, so an
 * enemy's parts never reach the later branches.
 */
#include "game/enemies/FallDetector.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"

namespace game {

void FallDetector::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& object = other.GetGameObject();
  engine::Transform* parent = object.GetTransform().Parent();
  if (parent && parent->GetGameObject().CompareTag("Enemy")) {
    if (object.CompareTag(EnemyBody::kBodyTag))
      if (Enemy* enemy = parent->GetGameObject().GetComponent<Enemy>()) {
        // Set before StartDead so that the flag already stands while that call runs.
        enemy->fellOff = true;
        enemy->StartDead();
      }
    // Switched off, not destroyed: parts are indexed by their order among the enemy's children.
    object.SetActive(false);
  } else if (object.Name() == SphereC) {
    if (engine::Transform* holder = parent ? parent->Parent() : nullptr)
      holder->GetGameObject().SetActive(false);
  } else if (!object.CompareTag("Falling")) {
    engine::Destroy(&object);
  }
}

}  // namespace game
