#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/haptics/HapticSystem.h"

namespace game {

// Plays the predefined haptic patterns by haptic id, unless the player has switched vibration off.
class VibrationManager : public engine::Component {
 public:
  static VibrationManager* instance;

  std::vector<engine::HapticType> haptic;
  bool VibrateEnable = false;

  void Awake() override;
  void DoVibrate(int id);
};

}  // namespace game
