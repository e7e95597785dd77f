#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

// Counters that outlive the level scenes: cutscene skipping, the upgrade and loss hints and the random
// reward pop-up. The first instance lives for the whole run; later copies destroy themselves at creation.
class RunTimeUsed : public engine::Component {
 public:
  static RunTimeUsed* Instance;

  bool demo = false;
  uint8_t upgradeHintCount = 0;
  int32_t LoseTime = 0;
  bool RndItemChance = false;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
