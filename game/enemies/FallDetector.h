#pragma once

#include "engine/core/Component.h"

namespace game {

// The kill zone under the playing area, on a trigger: an enemy whose body part falls in is down; every
// other part of an enemy vanishes; a "SphereC" takes its holder with it; "Falling" objects are left alone
// and anything else is removed.
class FallDetector : public engine::Component {
 public:
  static constexpr const char* SphereC = "SphereC";

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
