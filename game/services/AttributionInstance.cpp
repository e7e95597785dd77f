#include "game/services/AttributionInstance.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/SurvivingSlot.h"

namespace game {

AttributionInstance* AttributionInstance::instance = nullptr;

void AttributionInstance::Awake() {
  if (!ClaimSurvivingSlot(*this, instance)) return;
  if (engine::Transform* child = GetTransform().GetChild(0)) child->GetGameObject().SetActive(true);
}

void AttributionInstance::OnDestroy() {
  ReleaseSurvivingSlot(*this, instance);
}

}  // namespace game
