#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/rope/ParticleAttachment.h"

namespace game {

class APRController;
class Enemy;

// A short rope left hanging from an enemy part, on the first child of a binding template. A body
// binding also hangs a weight on the part: heavy at first (the enemy's jointForce), lighter after 3.5 s,
// when it also slows the enemy's steps. The binding goes once its part is gone or inactive: back to the
// level's BindingPool when there is one, else destroyed.
class LockedRope : public engine::Component {
 public:
  static constexpr int kHeldAttachments = 4;
  static constexpr float kColorTime = 0.05f;
  static constexpr float kWeightGrowth = 2.5f;
  static constexpr float kReliefDelay = 3.5f;
  static constexpr float kRelievedMass = 2.5f;
  static constexpr float kCheckPeriod = 1;
  static constexpr float kBack = -0.5f;

  // Scene data.
  engine::Handle<engine::Renderer> RopeRenderer;
  engine::Handle<engine::GameObject> jointObject;
  engine::Handle<engine::Rigidbody> JointRB;
  engine::Handle<engine::FixedJoint> fixedJoint;

  std::vector<engine::Handle<engine::ParticleAttachment>> t;
  engine::Handle<engine::GameObject> _target;
  engine::Handle<APRController> apr;
  engine::Handle<Enemy> enemy;

  void Init(engine::Color color, bool joint, engine::GameObject* target);

  void Awake() override;

  // Takes a copy of binding template `kind` from the level's pool (or, with none free, builds one from
  // `binding`), places it at `part` + (0, height, −0.5) in world axes with no rotation, beside the part
  // (a child of its parent), activates it and sets it up on `part`. Returns the copy's LockedRope, null
  // without a template or a part.
  static LockedRope* Bind(const engine::Prefab& binding, int kind, engine::GameObject* part, float height,
                          engine::Color color, bool joint);

  // Lets the binding go: its routines stop, its weight comes off and is put back where the template has
  // it, its colour is the template's again, and the copy goes back to the pool (destroyed without one).
  void Release();

 private:
  engine::Routine Relief();
  engine::Routine PresenceCheck();

  int kind_ = -1;
  // The template's state, taken when the copy first wakes, for Release to restore.
  engine::Vec3 weightPosition_;
  engine::Quat weightRotation_;
  engine::Color color_;
};

}  // namespace game
