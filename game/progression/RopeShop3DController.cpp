/*
 * Moves and turns a rigidbody by the same small rotation in each physics step.
 */
#include "game/progression/RopeShop3DController.h"

namespace game {

void RopeShop3DController::Awake() {
  rb = GetGameObject().GetComponent<engine::Rigidbody>();
  ACTIVE = true;
}

void RopeShop3DController::FixedUpdate() {
  engine::Rigidbody* body = rb.Get();
  const engine::GameObject* centre = centerOfOrbit.Get();
  if (!ACTIVE || !body || !centre) return;
  q = engine::Quat::AngleAxis(orbitSpeed, GetTransform().Up());
  const engine::Vec3 c = centre->GetTransform().Position();
  // The offset from the centre is rotated, which keeps its length and so the radius.
  body->MovePosition(c + q * (body->Position() - c));
  body->MoveRotation(q * body->Rotation());
}

}  // namespace game
