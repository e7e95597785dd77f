/*
 * Owns a coroutine's frame until it is released, and records at each co_await what the routine
 * waits for. The await_suspend methods only fill in the promise's wait; the scheduler reads it
 * later to decide when to resume.
 */
#include "engine/core/Routine.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    // Otherwise both objects would destroy the same frame.
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace {
RoutineWait& WaitOf(Routine::Handle h) {
  RoutineWait& w = h.promise().wait;
  // Clears what the previous wait left, including its condition and anything that captured.
  w = RoutineWait{};
  w.sinceFrame = detail::CurrentFrame();
  w.sinceStep = detail::CurrentStep();
  return w;
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const {
  WaitOf(h).kind = RoutineWait::Kind::NextFrame;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  RoutineWait& w = WaitOf(h);
  w.kind = RoutineWait::Kind::GameSeconds;
  w.resumeAt = detail::CurrentGameTime() + static_cast<double>(seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  RoutineWait& w = WaitOf(h);
  w.kind = RoutineWait::Kind::RealSeconds;
  w.resumeAt = detail::CurrentRealTime() + static_cast<double>(seconds);
}

void NextFixedStep::await_suspend(Routine::Handle h) const {
  WaitOf(h).kind = RoutineWait::Kind::FixedStep;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  RoutineWait& w = WaitOf(h);
  w.kind = RoutineWait::Kind::Until;
  w.until = condition;
}

}  // namespace engine
