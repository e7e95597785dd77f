#include "game/feedback/VibrationManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {

VibrationManager* VibrationManager::instance = nullptr;

void VibrationManager::Awake() {
  instance = this;
  GetGameObject().GetScene().ClearOnUnload(instance);
}

void VibrationManager::DoVibrate(int id) {
  if (!VibrateEnable) return;
  // Controller rumble on, no plain-vibration fallback, every controller.
  engine::HapticSystem::Get().Play(haptic.at(static_cast<size_t>(id)), -1);
}

}  // namespace game
