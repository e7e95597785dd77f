/*
 * Starts one endless up-and-down tween on the body in Awake; Center picks its direction, time and
 * id.
 */
#include "game/progression/RopeShop3DAnimateController.h"

#include "engine/core/GameObject.h"
#include "engine/core/tween/ObjectTweens.h"

namespace game {

void RopeShop3DAnimateController::Awake() {
  rb = GetGameObject().GetComponent<engine::Rigidbody>();
  engine::Rigidbody* body = rb.Get();
  if (!body) return;
  pos = body->Position();
  // From y = 1 the centre piece swings to 1.2 and the others to 0.8, so they start in opposite
  // directions.
  const engine::Vec3 target = pos + engine::Vec3{0, Center ? kRise : -kRise, 0};
  engine::Handle<engine::Rigidbody> h = rb;
  engine::Tweens::ToOn(
      GetGameObject(), [h] { return h->Position(); }, [h](engine::Vec3 p) { h->MovePosition(p); }, target,
      Center ? kCenterTime : kTime)
      ->SetEase(engine::Ease::Linear)
      ->SetLoops(engine::Tween::kEndless, engine::LoopType::Yoyo)
      ->SetId(Center ? kCenterBobId : kBobId);
}

}  // namespace game
