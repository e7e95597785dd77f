#include "game/services/AttributionInstance.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

AttributionInstance* AttributionInstance::instance = nullptr;

void AttributionInstance::Awake() {
  if (instance && instance != this) {
    engine::Destroy(&GetGameObject());
    return;
  }
  instance = this;
  if (engine::Transform* child = GetTransform().GetChild(0)) child->GetGameObject().SetActive(true);
  engine::DontDestroyOnLoad(&GetGameObject());
}

void AttributionInstance::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace game
