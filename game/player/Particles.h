#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace game {

// A set of particle effect templates kept together as level data.
struct Particles {
  std::vector<engine::Prefab> prt;
};

}  // namespace game
