#pragma once

#include "engine/core/Component.h"

namespace game {

// Keeps the attribution service alive for the run: the first instance starts it by activating the child
// that carries the service and survives scene loads; later copies destroy themselves at creation.
class AttributionInstance : public engine::Component {
 public:
  static AttributionInstance* instance;
  // The child that carries the attribution service, inactive until started.
  static constexpr int kServiceChild = 0;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
