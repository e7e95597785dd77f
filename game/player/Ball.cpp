/*
 * Checks the parent of whatever the ball strikes, and calls MassiveImpact when that parent is
 * tagged Enemy and carries the component; other contacts are ignored.
 */
#include "game/player/Ball.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/enemies/Enemy.h"

namespace game {

void Ball::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject) return;
  engine::Transform* parent = collision.gameObject->GetTransform().Parent();
  if (!parent || !parent->GetGameObject().CompareTag("Enemy")) return;
  if (auto* enemy = parent->GetGameObject().GetComponent<Enemy>()) enemy->MassiveImpact();
}

}  // namespace game
