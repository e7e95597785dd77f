/*
 * Forwards a component's requests to the running engine and its routines, and builds timed calls
 * out of small coroutines. Activity and pending destruction are worked out from both the
 * component's own flags and its owner's, so owner_ must be set before these methods are used.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Takes `fn` by value so that the coroutine's frame owns it through the wait.
Routine CallAfter(std::function<void()> fn, float delay) {
  co_await WaitForSeconds(delay);
  fn();
}

// Keeps to the schedule (delay, delay + period, ...) instead of drifting with the frame length.
Routine CallRepeating(std::function<void()> fn, float delay, float period) {
  // With a start at 10, delay 1 and period 0.5, calls are due at 11, 11.5 and 12.
  double next = detail::CurrentGameTime() + static_cast<double>(delay);
  for (;;) {
    co_await WaitUntil([&next] { return detail::CurrentGameTime() >= next - 1e-6; });
    fn();
    next += static_cast<double>(period);
  }
}
}  // namespace

Transform& Component::GetTransform() const {
  return owner_->GetTransform();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // During a build only the flag changes; EndBuild applies it after waking the component.
  if (!Engine::Current().Building()) Engine::Current().RefreshEnabled(*this);
}

bool Component::DestroyQueued() const {
  return destroyQueued_ || owner_->DestroyQueuedInHierarchy();
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!owner_->ActiveInHierarchy() || DestroyQueued()) return {};
  return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  Engine::Current().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
  Engine::Current().Routines().StopAllOf(*this);
}

RoutineHandle Component::Invoke(std::function<void()> fn, float delay) {
  return StartRoutine(CallAfter(std::move(fn), delay));
}

RoutineHandle Component::InvokeRepeating(std::function<void()> fn, float delay, float period) {
  // A period of zero or less would leave the due time standing still, so the fixed step replaces
  // it.
  return StartRoutine(CallRepeating(std::move(fn), delay, period > 0 ? period : Time::FixedDeltaTime()));
}

}  // namespace engine
