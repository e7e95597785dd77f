#pragma once

#include "engine/core/Component.h"

namespace game {

// A level-editing aid: names every direct child of its object after its child index.
class SetNamesByOrder : public engine::Component {
 public:
  void SetNamesByOrderNow();
};

}  // namespace game
