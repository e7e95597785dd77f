#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

// The blast a barrel's debris carries: when switched on it throws every rigid body in its radius
// outwards, stuns the enemies it reaches (kills them when `pro`), shatters breakable poles, and removes
// the debris 5.5 s later.
class Explotion : public engine::Component {
 public:
  static constexpr const char* Enemy = "Enemy";
  static constexpr const char* Pole = "Pole";
  static constexpr float kNormalForce = 3000;
  static constexpr float kNormalRadius = 20;
  static constexpr float kNormalLift = 1.5f;
  static constexpr float kDebrisLife = 5.5f;

  // Scene data for a pro blast; a normal blast sets its own at creation.
  float ImpactForce = kNormalForce;
  float ImpactRadius = kNormalRadius;
  float lift = kNormalLift;
  bool pro = false;

  engine::Handle<engine::AudioSource> _audioSource;

  void Awake() override;
  void OnEnable() override;
};

}  // namespace game
