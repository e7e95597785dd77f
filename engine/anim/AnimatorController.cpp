/*
 * Builds the tables of a state machine and refuses a bad entry before it is stored, so a call that
 * throws leaves the controller as it was. The Add methods return the controller for chaining.
 * Transitions are checked by name against what is already there, so parameters and states have to
 * be added before the transitions that use them.
 */
#include "engine/anim/AnimatorController.h"

#include <stdexcept>

namespace engine {

AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                                     float defaultValue) {
  if (ParameterIndex(name) >= 0)
    throw std::invalid_argument("animator parameter '" + name + "' is defined twice");
  parameters_.push_back({std::move(name), type, defaultValue});
  return *this;
}

AnimatorController& AnimatorController::AddState(std::string name, AnimationClipPtr clip, float speed) {
  if (StateIndex(name) >= 0) throw std::invalid_argument("animator state '" + name + "' is defined twice");
  if (!clip) throw std::invalid_argument("animator state '" + name + "' has no clip");
  states_.push_back({std::move(name), std::move(clip), speed});
  return *this;
}

// `t` is moved into the list only once all its conditions have passed.
AnimatorController& AnimatorController::AddTransition(AnimatorTransition t) {
  const std::string what = "animator transition '" + t.from + "' -> '" + t.to + "': ";
  if (t.from != AnimatorTransition::kAnyState && StateIndex(t.from) < 0)
    throw std::invalid_argument(what + "no state '" + t.from + "'");
  // The target has to be a state already added; kAnyState is exempted in `from` alone.
  if (StateIndex(t.to) < 0) throw std::invalid_argument(what + "no state '" + t.to + "'");
  if (t.duration < 0) throw std::invalid_argument(what + "negative duration");
  for (const AnimatorCondition& c : t.conditions) {
    int p = ParameterIndex(c.parameter);
    if (p < 0) throw std::invalid_argument(what + "no parameter '" + c.parameter + "'");
    bool flag = c.mode == AnimatorCondition::Mode::If || c.mode == AnimatorCondition::Mode::IfNot;
    AnimatorParameterType type = parameters_[p].type;
    bool flagType = type == AnimatorParameterType::Trigger || type == AnimatorParameterType::Bool;
    // If and IfNot go with triggers and bools, the other four modes with ints and floats. Mode
    // defaults to If, so a condition on an Int parameter that leaves the mode out is refused here.
    if (flag != flagType)
      throw std::invalid_argument(what + "parameter '" + c.parameter + "' cannot be tested that way");
  }
  transitions_.push_back(std::move(t));
  return *this;
}

// Gives the position in order of adding, or -1. States are only ever appended, so an index keeps
// its meaning.
int AnimatorController::StateIndex(const std::string& name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::ParameterIndex(const std::string& name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
