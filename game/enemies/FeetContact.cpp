/*
 * Reports a landing to the ragdoll's controller when a foot hits a layer in the ground mask, but
 * only while it is airborne and no longer marked as jumping.
 */
#include "game/enemies/FeetContact.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "game/enemies/APRController.h"

namespace game {

void FeetContact::OnCollisionEnter(const engine::Collision& collision) {
  APRController* controller = APR_Player.Get();
  if (!controller || controller->isJumping || !controller->inAir) return;
  if (collision.gameObject && engine::Layers::InMask(collision.gameObject->Layer(), _groundLayer))
    controller->PlayerLanded();
}

}  // namespace game
