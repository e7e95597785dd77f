/*
 * Turns elapsed time into a loop number and a fraction of that loop, and hands both to the
 * subclass's Apply. Frame steps from Advance and moves by a parent sequence meet in GotoTime,
 * which calls Begin once the delay is over and passes on to ShowLoop; that fires the callbacks and
 * ends a finished tween outside a sequence. User code runs along the way and may end the tween, so
 * active_ is tested again after it. The setters return shared_from_this, so a shared_ptr must
 * already own the tween.
 */
#include "engine/core/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

void RequireSeconds(double seconds, const char* what) {
  if (!std::isfinite(seconds) || seconds < 0)
    throw std::invalid_argument(std::string("tween ") + what +
                                " must be a finite number of seconds >= 0, got " + std::to_string(seconds));
}

// Calls a copy, so that the callback may replace or clear the tween's own callbacks while it runs.
template <class Fn>
void Fire(const Fn& callback) {
  if (!callback) return;
  Fn copy = callback;
  copy();
}

}  // namespace

Tween::Tween(double duration) : duration_(duration) {
  RequireSeconds(duration, "duration");
}

TweenPtr Tween::SetEase(Ease ease) {
  ease_ = ease;
  return shared_from_this();
}

// Every check comes before the first assignment, so a refused call leaves the old loops in place.
TweenPtr Tween::SetLoops(int loops, LoopType type) {
  if (loops != kEndless && loops < 1)
    throw std::invalid_argument("tween loops must be -1 (endless) or at least 1, got " +
                                std::to_string(loops));
  if (type == LoopType::Incremental && !SupportsIncrementalLoops())
    throw std::invalid_argument("a sequence cannot loop incrementally; use Restart or Yoyo");
  if (IsInSequence())
    throw std::logic_error("the loops of a tween inside a sequence are fixed when it is added");
  loops_ = loops;
  loopType_ = type;
  return shared_from_this();
}

TweenPtr Tween::SetId(int id) {
  id_ = id;
  return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
  RequireSeconds(seconds, "delay");
  RequireNotStarted("SetDelay");
  if (IsInSequence())
    throw std::logic_error("the delay of a tween inside a sequence is fixed when it is added");
  delay_ = seconds;
  return shared_from_this();
}

TweenPtr Tween::SetUpdate(bool realTime) {
  realTime_ = realTime;
  return shared_from_this();
}

// Value tweens override this; other kinds of tween keep the refusal.
TweenPtr Tween::SetRelative() {
  throw std::logic_error("SetRelative applies to value tweens only");
}

TweenPtr Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return shared_from_this();
}

TweenPtr Tween::OnUpdate(std::function<void()> callback) {
  onUpdate_ = std::move(callback);
  return shared_from_this();
}

TweenPtr Tween::OnKill(std::function<void()> callback) {
  onKill_ = std::move(callback);
  return shared_from_this();
}

TweenPtr Tween::SetTarget(std::function<bool()> alive) {
  alive_ = std::move(alive);
  return shared_from_this();
}

void Tween::Pause() {
  if (IsInSequence()) throw std::logic_error("a tween inside a sequence plays with it: pause the sequence");
  playing_ = false;
}

void Tween::Play() {
  if (IsInSequence()) throw std::logic_error("a tween inside a sequence plays with it: play the sequence");
  playing_ = true;
}

void Tween::Kill(bool complete) {
  if (!active_ || ending_) return;
  ending_ = true;
  auto self = shared_from_this();  // callbacks may drop the last other owner
  // A tween inside a sequence can be complete and still active; completed_ keeps its OnComplete
  // from firing a second time here.
  if (complete && !completed_ && TargetAlive()) {
    if (!started_) {
      started_ = true;
      Begin();
    }
    if (active_) {
      // An endless tween with 2-second loops and no delay, killed in loop 3, gets elapsed_ = 2 * 4
      // = 8 and shows the end of loop 3.
      int lastLoop = loops_ == kEndless ? loop_ : loops_ - 1;
      elapsed_ = delay_ + duration_ * (lastLoop + 1);
      ShowLoop(lastLoop, 1, true);
    }
  }
  // ShowLoop has already ended a completed tween outside a sequence, so this is for plain kills
  // and for tweens inside one.
  if (active_) End();
}

bool Tween::IsPlaying() const {
  if (!active_) return false;
  // Asks upwards through nested sequences, so the outermost one's playing_ decides.
  if (auto parent = parent_.lock()) return parent->IsPlaying();
  return playing_;
}

float Tween::Elapsed() const {
  return static_cast<float>(std::max(0.0, elapsed_ - delay_));
}

int Tween::CompletedLoops() const {
  // Completion is answered first because a zero duration cannot be divided by, and an endless
  // tween has no total to report.
  if (completed_) return loops_ == kEndless ? loop_ + 1 : loops_;
  if (duration_ <= 0) return 0;
  return static_cast<int>(std::floor(std::max(0.0, elapsed_ - delay_) / duration_));
}

void Tween::RequireNotStarted(const char* what) const {
  if (started_) throw std::logic_error(std::string(what) + " on a tween that has already started");
}

double Tween::Span() const {
  if (duration_ <= 0) return delay_;
  if (loops_ == kEndless) return std::numeric_limits<double>::infinity();
  return delay_ + duration_ * loops_;
}

void Tween::Advance(double dt) {
  if (active_ && playing_) GotoTime(elapsed_ + dt);
}

// With a delay of 1, a duration of 2 and 3 loops, time 6 gives played = 5, loop 2 and fraction
// 0.5. From time 7, the span, the finished branch shows loop 2 at fraction 1.
void Tween::GotoTime(double time) {
  if (!TargetAlive()) return;
  elapsed_ = std::min(time, Span());
  if (elapsed_ < delay_) return;
  if (!started_) {
    started_ = true;
    Begin();
    if (!active_) return;
  }
  double played = elapsed_ - delay_;
  // A zero duration finishes as soon as the delay is over, whatever the number of loops, and never
  // reaches the divisions below.
  if (duration_ <= 0 || (loops_ != kEndless && played >= duration_ * loops_)) {
    ShowLoop(loops_ == kEndless ? 0 : loops_ - 1, 1, true);
    return;
  }
  int loop = static_cast<int>(std::floor(played / duration_));
  // Rounding in the division could yield loops_ itself just before the end; the clamp below
  // likewise keeps the fraction in range.
  if (loops_ != kEndless) loop = std::min(loop, loops_ - 1);
  auto fraction = static_cast<float>((played - loop * duration_) / duration_);
  ShowLoop(loop, std::clamp(fraction, 0.0f, 1.0f), false);
}

// started_ stays true, so Begin does not run again and the start value first read is kept. The
// delay counts again from 0.
void Tween::Rewind() {
  if (!TargetAlive()) return;
  elapsed_ = 0;
  loop_ = 0;
  completed_ = false;
  if (started_) ShowStart();
}

void Tween::ShowLoop(int loop, float fraction, bool finished) {
  loop_ = loop;
  Apply(loop, fraction);
  if (!active_) return;
  Fire(onUpdate_);
  if (!active_) return;
  // Set before OnComplete fires, so that the callback sees IsComplete() as true. An unfinished
  // point clears it again, as when a sequence moves backwards.
  completed_ = finished;
  if (!finished) return;
  Fire(onComplete_);
  // Inside a sequence the tween stays active, since the sequence may rewind and replay it.
  if (active_ && !IsInSequence()) End();
}

bool Tween::TargetAlive() {
  if (!active_) return false;
  if (!alive_) return true;
  auto alive = alive_;  // a copy: the test may end this tween
  bool present = alive();
  // Without this second test, a tween ended by its own liveness test would go through End twice.
  if (!active_) return false;
  if (!present) End();
  return present;
}

void Tween::End() {
  active_ = false;
  ending_ = true;
  Ended();
  // Moved to a local, so the function outlives the member while it runs and is released
  // afterwards.
  auto onKill = std::move(onKill_);
  // Dropping the callbacks breaks cycles through lambdas that hold this tween.
  onComplete_ = nullptr;
  onUpdate_ = nullptr;
  alive_ = nullptr;
  if (onKill) onKill();
}

}  // namespace engine
