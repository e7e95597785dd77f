#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ParticleSystem;

// A one-shot effect object: once none of the particle systems on it and below it is alive, it
// deactivates its object, which hands a pooled effect back to its pool.
class ParticleEffect : public Component {
 public:
  ParticleEffect() { systems_.reserve(kTypicalSystems); }
  void LateUpdate() override;

 private:
  static constexpr size_t kTypicalSystems = 8;

  std::vector<ParticleSystem*> systems_;  // scratch, sized for a typical effect before its first play
};

}  // namespace engine
