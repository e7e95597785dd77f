/*
 * Claims the single slot when the object wakes and gives it up when the object is destroyed.
 */
#include "game/services/AttributionInstance.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/SurvivingSlot.h"

namespace game {

AttributionInstance* AttributionInstance::instance = nullptr;

void AttributionInstance::Awake() {
  // A copy that loses the claim must leave here, before it activates its own service child.
  if (!ClaimSurvivingSlot(*this, instance)) return;
  if (engine::GameObject* child = engine::ChildOf(&GetGameObject(), kServiceChild)) child->SetActive(true);
}

void AttributionInstance::OnDestroy() {
  ReleaseSurvivingSlot(*this, instance);
}

}  // namespace game
