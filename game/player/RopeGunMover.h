#pragma once

#include <array>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace game {

// The flight of a rope projectile, on the root of the pooled projectile: on each activation it takes the
// selected rope's colour and the armed power's effect, then speeds up along its forward axis every
// physics step until its head touches something, and hands itself back to the pool after 2 s without a
// contact. `Attach` leaves a binding rope on a hit enemy part.
class RopeGunMover : public engine::Component {
 public:
  static constexpr float kTimeout = 2;
  static constexpr float kColorTime = 0.05f;
  static constexpr int kBindingTemplates = 6;
  static constexpr int kTrailCount = 6;

  // Scene data.
  float speed = 35;
  std::array<engine::Prefab, kBindingTemplates> LockedRope;
  // Entry 0's object carries the chain renderer.
  std::array<engine::Handle<engine::Renderer>, 2> RopeRenderer;
  engine::Handle<engine::GameObject> SuperPowerParicle;
  engine::Handle<engine::GameObject> SpecialPowerParticle;
  std::array<engine::Handle<engine::ParticleSystem>, kTrailCount> TrailEffects;

  engine::Handle<engine::Rigidbody> rb;
  bool _stop = false;
  engine::Color RopeColor = engine::Color::White();
  bool dis = false;

  void Awake() override;
  void OnEnable() override { Init(); }
  void FixedUpdate() override;

  void Init();
  void stop();
  void Des();
  void Attach(engine::GameObject* prnt, bool joint, bool root, bool head, bool boss);

  // The binding template index and the spread of its height for a hit of this kind.
  struct BindingChoice {
    int index;
    float spread;
  };
  static BindingChoice ChooseBinding(bool joint, bool root, bool head, bool boss);

 private:
  void ShowPowerEffects() const;
  void Recolor() const;
  engine::Routine Timeout();
};

}  // namespace game
