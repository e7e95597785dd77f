#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class Transform;

// Runs an AnimatorController on its object after the frame's updates: takes transitions as parameters
// ask, blends the outgoing and incoming states' clips over the transition, poses the named child parts
// and, with root motion on, moves the object by what the clips' root motion says. Parameters unknown to
// the controller are refused with a warning in the log (once per name) and change nothing.
class Animator : public Component {
 public:
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;

  bool ApplyRootMotion() const { return applyRootMotion_; }
  void SetApplyRootMotion(bool apply) { applyRootMotion_ = apply; }
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  // Jumps to a state at once, without blending; false for an unknown state.
  bool Play(const std::string& state);
  // The state the machine is in (the one it leaves while blending), "" without a controller.
  const std::string& CurrentState() const;
  bool IsInTransition() const { return next_ >= 0; }
  const std::string& NextState() const;
  // Time into the current state in passes of its clip (1.5: half-way through the second pass).
  float NormalizedTime() const;
  // Track paths that name no child of this object.
  const std::set<std::string>& MissingParts() const { return missing_; }

  // Moves the machine on by `dt` seconds and poses the character (LateUpdate does this each frame).
  void Step(float dt);
  void LateUpdate() override;

 private:
  struct Binding {
    Handle<GameObject> part;
    AnimProperty property;
    std::string path;
    Vec3 restPosition, restScale;
    Quat restRotation;
  };

  int Parameter(const std::string& name, bool warn) const;
  bool Holds(const AnimatorCondition& c) const;
  bool TryTransitions(bool anyStateOnly);
  void Bind();
  void Pose(float weightOfNext);
  Vec3 Sample(int state, double time, const Binding& b) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<float> values_;
  int current_ = -1, next_ = -1;
  double time_ = 0, nextTime_ = 0;
  float blendElapsed_ = 0, blendDuration_ = 0;
  bool applyRootMotion_ = false;
  float speed_ = 1;
  std::vector<Binding> bindings_;
  std::set<std::string> missing_;
  mutable std::set<std::string> warned_;
};

}  // namespace engine
