/*
 * Plays a controller's states on a hierarchy of parts: one current state and, during a blend, a
 * next one, each with its own play time. Every LateUpdate runs Step, which picks a transition,
 * advances the clocks, moves the root, poses the parts and then fires events. SetController must
 * come first, as it fills the parameter values and has Bind record each part's rest pose. Poses
 * are computed from that rest pose each time, so they do not accumulate.
 */
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr Log kLog("Animator");

// CurrentState and NextState return references, so their empty answer needs a string that outlives
// the call.
const std::string kNone;

// A path below `root`, or else a part of that name anywhere below it, so that clips need not know how deep
// a character nests its parts.
Transform* FindPart(Transform& root, const std::string& path) {
  if (path.empty()) return &root;
  if (Transform* t = root.Find(path)) return t;
  // Only a bare name is searched for deeper down; a path with a slash must match from the root.
  if (path.find('/') != std::string::npos) return nullptr;
  // Depth first, so if a name occurs in several branches, the earliest child's branch wins.
  for (Transform* child : root.Children())
    if (Transform* t = FindPart(*child, path)) return t;
  return nullptr;
}

// The value that leaves a part at rest: scale multiplies, so it needs ones where offsets and
// angles need zeros.
Vec3 Identity(AnimProperty p) {
  return p == AnimProperty::Scale ? Vec3::One() : Vec3::Zero();
}

}  // namespace

// Starts over in the controller's first state with default parameters. The parts' pose at this
// moment becomes their rest pose, so call it while they stand as the clips expect.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  current_ = next_ = -1;
  time_ = nextTime_ = 0;
  if (!controller_) return;
  // values_ runs parallel to the controller's parameters, so one index serves both. Every type is
  // stored as a float, with 0 as false or an unset trigger.
  for (const AnimatorParameter& p : controller_->Parameters()) values_.push_back(p.defaultValue);
  if (!controller_->States().empty()) current_ = 0;
  Bind();
}

int Animator::Parameter(const std::string& name, bool warn) const {
  int i = controller_ ? controller_->ParameterIndex(name) : -1;
  // The insert succeeds only the first time, so a missing name asked for every frame is logged
  // once.
  if (i < 0 && warn && warned_.insert(name).second)
    kLog.Warning("animator on '%s' has no parameter '%s'", GetGameObject().Name().c_str(), name.c_str());
  return i;
}

void Animator::SetTrigger(const std::string& name) {
  if (int i = Parameter(name, true); i >= 0) values_[i] = 1;
}
void Animator::ResetTrigger(const std::string& name) {
  if (int i = Parameter(name, true); i >= 0) values_[i] = 0;
}
void Animator::SetInteger(const std::string& name, int value) {
  if (int i = Parameter(name, true); i >= 0) values_[i] = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
  int i = Parameter(name, true);
  return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (int i = Parameter(name, true); i >= 0) values_[i] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
  int i = Parameter(name, true);
  return i >= 0 && values_[i] != 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (int i = Parameter(name, true); i >= 0) values_[i] = value;
}
float Animator::GetFloat(const std::string& name) const {
  int i = Parameter(name, true);
  return i >= 0 ? values_[i] : 0;
}

// Cuts to the state without a blend, dropping one under way, and poses the parts at once. Asking
// for the current state restarts it; an unknown name returns false and changes nothing.
bool Animator::Play(const std::string& state) {
  int i = controller_ ? controller_->StateIndex(state) : -1;
  if (i < 0) return false;
  current_ = i;
  next_ = -1;
  time_ = 0;
  Pose(0);
  return true;
}

const std::string& Animator::CurrentState() const {
  return current_ >= 0 ? controller_->States()[current_].name : kNone;
}

const std::string& Animator::NextState() const {
  return next_ >= 0 ? controller_->States()[next_].name : kNone;
}

// Counts passes rather than wrapping: 5 s into a 2 s clip gives 2.5. An exit time therefore stays
// met once it has been reached.
float Animator::NormalizedTime() const {
  if (current_ < 0) return 0;
  return static_cast<float>(time_ / static_cast<double>(controller_->States()[current_].clip->Length()));
}

bool Animator::Holds(const AnimatorCondition& c) const {
  // The index is used unchecked, so a condition must name one of the controller's parameters.
  float v = values_[controller_->ParameterIndex(c.parameter)];
  switch (c.mode) {
    case AnimatorCondition::Mode::If:
      return v != 0;
    case AnimatorCondition::Mode::IfNot:
      return v == 0;
    case AnimatorCondition::Mode::Equals:
      return v == c.threshold;
    case AnimatorCondition::Mode::NotEqual:
      return v != c.threshold;
    case AnimatorCondition::Mode::Greater:
      return v > c.threshold;
    case AnimatorCondition::Mode::Less:
      return v < c.threshold;
  }
  return false;
}

// Starts the first transition, in the controller's order, whose conditions all hold, and returns
// whether one began. Step passes anyStateOnly during a blend, so a state's own transitions wait
// until it ends.
bool Animator::TryTransitions(bool anyStateOnly) {
  // Transitions from any state come first, as they are the interruptions ("Terrified!", "Run!").
  for (int pass = 0; pass < (anyStateOnly ? 1 : 2); ++pass) {
    for (const AnimatorTransition& t : controller_->Transitions()) {
      bool fromAny = t.from == AnimatorTransition::kAnyState;
      if (fromAny != (pass == 0)) continue;
      int to = controller_->StateIndex(t.to);
      const bool alreadyThere = fromAny && (next_ >= 0 ? to == next_ : to == current_);
      // During a blend, a request for the state being left is passed over with its triggers still
      // set, so it can be taken once the blend is over.
      if (fromAny ? (to == current_ || to == next_) && !alreadyThere : t.from != CurrentState()) continue;
      if (t.exitTime && NormalizedTime() < *t.exitTime) continue;
      // Without conditions or an exit time, a transition would fire at once, so it is never taken.
      if (t.conditions.empty() && !t.exitTime) continue;
      bool holds = true;
      for (const AnimatorCondition& c : t.conditions) holds = holds && Holds(c);
      if (!holds) continue;
      // Triggers are used up only after all conditions hold; clearing them during the test would
      // lose one whose partner condition is not yet met.
      for (const AnimatorCondition& c : t.conditions) {
        int p = controller_->ParameterIndex(c.parameter);
        if (controller_->Parameters()[p].type == AnimatorParameterType::Trigger) values_[p] = 0;
      }
      // A trigger asking for the state the machine is already in (or going to) is met there.
      if (alreadyThere) continue;
      // An interruption starts from the state being blended into.
      if (next_ >= 0) {
        current_ = next_;
        time_ = nextTime_;
      }
      next_ = to;
      nextTime_ = 0;
      blendElapsed_ = 0;
      blendDuration_ = t.duration;
      return true;
    }
  }
  return false;
}

void Animator::Step(float dt) {
  if (current_ < 0) return;
  // Comes before the clocks move, so a state entered now already advances by this step. The old
  // times are read afterwards, since an interruption replaces current_ and time_.
  TryTransitions(next_ >= 0);
  const auto& states = controller_->States();
  const double oldTime = time_, oldNextTime = nextTime_;
  time_ +=
      static_cast<double>(dt) * static_cast<double>(speed_) * static_cast<double>(states[current_].speed);
  float weight = 0;
  if (next_ >= 0) {
    nextTime_ +=
        static_cast<double>(dt) * static_cast<double>(speed_) * static_cast<double>(states[next_].speed);
    blendElapsed_ += dt;
    // The next state's share: 0.05 s into a 0.25 s blend it is 0.2. A duration of 0 gives 1 at
    // once, so the switch completes within this step.
    weight = blendDuration_ > 0 ? std::min(blendElapsed_ / blendDuration_, 1.0f) : 1.0f;
  }
  if (applyRootMotion_) {
    // Moves by the difference between two displacements, weighted like the pose. At 4 and 8 units
    // a second, a 0.1 s step and weight 0.25, that is 0.3 + 0.2 = 0.5 units, along the character's
    // own axes.
    Vec3 delta =
        (states[current_].clip->RootDisplacement(time_) - states[current_].clip->RootDisplacement(oldTime)) *
        (1 - weight);
    if (next_ >= 0)
      delta += (states[next_].clip->RootDisplacement(nextTime_) -
                states[next_].clip->RootDisplacement(oldNextTime)) *
               weight;
    GetTransform().Translate(delta, Space::Self);
  }
  // Must precede the end of the blend below, because it samples both current_ and next_.
  Pose(weight);
  // Both clips of a blend call their events, as both are heard while they blend.
  const int current = current_, next = next_;
  // Copied because the block below overwrites the members, and an event may call Play on this
  // animator.
  const double time = time_, nextTime = nextTime_;
  if (next_ >= 0 && weight >= 1) {
    current_ = next_;
    // The clock carries over, so the clip goes on from where the blend had brought it. Events fire
    // after this and already see the new state as current.
    time_ = nextTime_;
    next_ = -1;
  }
  states[current].clip->FireEvents(oldTime, time, GetGameObject());
  if (next >= 0) states[next].clip->FireEvents(oldNextTime, nextTime, GetGameObject());
}

void Animator::LateUpdate() {
  Step(Time::DeltaTime());
}

// Makes one binding for each path and property used by any state, not just the current one, so
// that a part moved in one state can be returned to rest in another.
void Animator::Bind() {
  bindings_.clear();
  missing_.clear();
  for (const AnimatorState& s : controller_->States()) {
    for (const AnimationClip::Track& track : s.clip->Tracks()) {
      bool bound = std::any_of(bindings_.begin(), bindings_.end(), [&](const Binding& b) {
        return b.path == track.path && b.property == track.property;
      });
      if (bound) continue;
      Transform* t = FindPart(GetTransform(), track.path);
      if (!t) {
        // Several tracks or states may name the same absent part, so it is reported once per
        // binding run.
        if (missing_.insert(track.path).second)
          kLog.Warning("animator on '%s': clip '%s' moves '%s', which is not there",
                       GetGameObject().Name().c_str(), s.clip->Name().c_str(), track.path.c_str());
        continue;
      }
      bindings_.push_back({&t->GetGameObject(), track.property, track.path, t->LocalPosition(),
                           t->LocalScale(), t->LocalRotation()});
    }
  }
}

Vec3 Animator::Sample(int state, double time, const Binding& b) const {
  const AnimationClip& clip = *controller_->States()[state].clip;
  for (const AnimationClip::Track& track : clip.Tracks())
    if (track.path == b.path && track.property == b.property) return track.curve(clip.LocalTime(time));
  // A state without a track for this part yields its rest pose, so blending into that state eases
  // the part back.
  return Identity(b.property);
}

void Animator::Pose(float weightOfNext) {
  for (const Binding& b : bindings_) {
    GameObject* part = b.part.Get();
    // A part that is gone is skipped, and the others still move.
    if (!part) continue;
    Vec3 a = Sample(current_, time_, b);
    // Without a next state both ends are equal, so the weight makes no difference.
    Vec3 n = next_ >= 0 ? Sample(next_, nextTime_, b) : a;
    Transform& t = part->GetTransform();
    switch (b.property) {
      case AnimProperty::Position:
        t.SetLocalPosition(b.restPosition + Vec3::Lerp(a, n, weightOfNext));
        break;
      case AnimProperty::Rotation:
        // Blends as quaternions, which turns along an arc instead of mixing Euler angles one by
        // one. The rest rotation stands on the left, so the clip turns within the part's rest
        // frame.
        t.SetLocalRotation(b.restRotation * Quat::Slerp(Quat::Euler(a), Quat::Euler(n), weightOfNext));
        break;
      case AnimProperty::Scale:
        t.SetLocalScale(Vec3::Scale(b.restScale, Vec3::Lerp(a, n, weightOfNext)));
        break;
    }
  }
}

}  // namespace engine
