#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Trigger, Int, Bool, Float };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type;
  float defaultValue = 0;
};

struct AnimatorCondition {
  enum class Mode { If, IfNot, Equals, NotEqual, Greater, Less };
  std::string parameter;
  Mode mode = Mode::If;  // If: a trigger is set or a bool is true
  float threshold = 0;
};

struct AnimatorState {
  std::string name;
  AnimationClipPtr clip;
  float speed = 1;
};

struct AnimatorTransition {
  static constexpr const char* kAnyState = "*";

  std::string from;  // a state, or kAnyState: from wherever the machine is (never to the state it is in)
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  float duration = 0.25f;                     // seconds of blending from one state to the other
  std::optional<float> exitTime;  // if set, also waits until the state has played this fraction of its clip
};

// The state machine of one kind of character: parameters, states with their clips and the transitions
// between them. The first state added is the one the machine starts in. Mistakes (a transition naming an
// unknown state or parameter, a trigger compared with a number) throw std::invalid_argument saying what.
class AnimatorController {
 public:
  AnimatorController& AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
  AnimatorController& AddState(std::string name, AnimationClipPtr clip, float speed = 1);
  AnimatorController& AddTransition(AnimatorTransition transition);

  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  const std::vector<AnimatorState>& States() const { return states_; }
  const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
  int StateIndex(const std::string& name) const;
  int ParameterIndex(const std::string& name) const;

 private:
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
};

}  // namespace engine
