#pragma once

#include "engine/core/Component.h"

namespace game {

// Keeps the attribution service alive for the run: the first instance starts it by activating its
// child 0 and survives scene loads; later copies destroy themselves at creation.
class AttributionInstance : public engine::Component {
 public:
  static AttributionInstance* instance;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
