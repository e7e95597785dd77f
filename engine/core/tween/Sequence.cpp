/*
 * Plays child tweens and callbacks along one timeline. The building methods place entries by start
 * time and are refused once the sequence has started or ended. In play, Apply turns a loop and
 * fraction into a timeline position, MovePlayhead travels there with a stop at each callback, and
 * MoveEntry passes the time on to each child. Callbacks may end the sequence in the middle of a
 * move, so the loops recheck IsActive and the entries are cleared only when no move is running.
 */
#include "engine/core/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Lies before any start time, so a callback at time 0 still counts as passed on the first move.
constexpr double kBeforeStart = -std::numeric_limits<double>::infinity();

}  // namespace

Sequence::Sequence() : Tween(0), playhead_(kBeforeStart) {
  // The ease bends the whole timeline, so Linear lets the children run at their own pace.
  ease_ = Ease::Linear;
}

// Starts the tween where the timeline now ends. After a 2 second tween, a 1 second one starts at 2
// and the duration becomes 3; a Join then also starts at 2.
SequencePtr Sequence::Append(TweenPtr tween) {
  Add(duration_, std::move(tween));
  return Self();
}

SequencePtr Sequence::Join(TweenPtr tween) {
  Add(lastStart_, std::move(tween));
  return Self();
}

SequencePtr Sequence::Insert(float time, TweenPtr tween) {
  if (!std::isfinite(time) || time < 0)
    throw std::invalid_argument("sequence insert time must be a finite number of seconds >= 0, got " +
                                std::to_string(time));
  double lastStart = lastStart_;
  Add(time, std::move(tween));
  lastStart_ = lastStart;  // inserting is not appending: Join still refers to the last appended item
  return Self();
}

SequencePtr Sequence::AppendCallback(std::function<void()> callback) {
  if (!callback) throw std::invalid_argument("cannot append an empty callback to a sequence");
  RequireEditable("append a callback");
  // A callback has no length, but it becomes the item a following Join lines up with.
  lastStart_ = duration_;
  AddEntry({duration_, nullptr, std::move(callback)});
  return Self();
}

SequencePtr Sequence::AppendInterval(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0)
    throw std::invalid_argument("sequence interval must be a finite number of seconds >= 0, got " +
                                std::to_string(seconds));
  RequireEditable("append an interval");
  // An interval only lengthens the timeline and needs no entry. A Join right after it starts
  // together with the interval, not at its end.
  lastStart_ = duration_;
  duration_ += static_cast<double>(seconds);
  return Self();
}

void Sequence::RequireEditable(const char* what) const {
  if (!IsActive()) throw std::logic_error(std::string("cannot ") + what + ": the sequence has ended");
  if (started_) throw std::logic_error(std::string("cannot ") + what + ": the sequence has already started");
}

SequencePtr Sequence::Self() {
  // Works only while a shared_ptr owns the sequence, so sequences must not live on the stack.
  return std::static_pointer_cast<Sequence>(shared_from_this());
}

void Sequence::Add(double start, TweenPtr tween) {
  if (!tween) throw std::invalid_argument("cannot add an empty tween to a sequence");
  RequireEditable("add a tween");
  // Walks outwards through the enclosing sequences, so an indirect cycle is refused as well.
  for (const Tween* outer = this; outer; outer = outer->parent_.lock().get())
    if (outer == tween.get()) throw std::invalid_argument("a sequence cannot contain itself");
  if (tween->IsInSequence()) throw std::logic_error("the tween is already in a sequence");
  if (!tween->IsActive()) throw std::logic_error("cannot add a killed or completed tween to a sequence");
  if (tween->started_ || tween->elapsed_ > 0)
    throw std::logic_error("cannot add a tween that has already started playing to a sequence");
  if (tween->loops_ == kEndless)
    throw std::invalid_argument(
        "a tween with endless loops cannot be placed in a sequence: it would never end");
  // Changes begin only after the checks above have passed, so a refused tween and this sequence
  // are left as they were.
  tween->parent_ = weak_from_this();
  tween->playing_ = true;
  lastStart_ = start;
  // A shorter joined tween must not cut the timeline: start 2 with span 1 leaves a duration of 5
  // at 5.
  duration_ = std::max(duration_, start + tween->Span());
  AddEntry({start, std::move(tween), nullptr});
}

void Sequence::AddEntry(Entry entry) {
  // The upper bound places an entry after those with an equal start, so ties keep the order in
  // which they were added.
  auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.start,
                             [](double start, const Entry& e) { return start < e.start; });
  entries_.insert(at, std::move(entry));
}

void Sequence::Apply(int loop, float fraction) {
  if (shownLoop_ < 0) shownLoop_ = 0;
  if (loop < shownLoop_) shownLoop_ = loop;  // moved back by an outer timeline
  // Loops passed over within one step still reach their end, so that what lies in them fires.
  for (; shownLoop_ < loop; ++shownLoop_) {
    // Going from loop 0 to loop 2 first plays loops 0 and 1 to their ends, then moves into loop 2.
    MovePlayhead(Position(shownLoop_, 1));
    // A callback during the move may have ended the sequence.
    if (!IsActive()) return;
    // A restart plays the timeline again from its start; a yo-yo turns around where it is.
    if (loopType_ != LoopType::Yoyo) RewindTweens();
  }
  MovePlayhead(Position(loop, fraction));
}

double Sequence::Position(int loop, float fraction) const {
  // Odd yo-yo loops run backwards: with a duration of 4 and a linear ease, loop 1 at fraction 0.25
  // is position 3. The clamp below holds the playhead on the timeline for eases that overshoot.
  bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
  return static_cast<double>(std::clamp(Evaluate(ease_, backwards ? 1 - fraction : fraction), 0.0f, 1.0f)) *
         duration_;
}

void Sequence::ShowStart() {
  RewindTweens();
  shownLoop_ = -1;
}

void Sequence::Ended() {
  // Holding moving_ above zero keeps a nested call from clearing entries_ under this loop. If a
  // move is already under way, the clearing is left to MovePlayhead.
  ++moving_;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].tween) entries_[i].tween->Kill();
  if (--moving_ == 0) entries_.clear();
}

void Sequence::MovePlayhead(double to) {
  auto self = shared_from_this();  // a callback may drop the last other owner
  ++moving_;
  while (playhead_ != to && IsActive()) {
    double from = playhead_;
    // Stopping at each callback time brings the tweens to that moment instead of the final target.
    playhead_ = NextStop(to);
    if (playhead_ > from) {
      for (size_t i = 0; i < entries_.size() && IsActive(); ++i) MoveEntry(entries_[i], from, playhead_);
    } else {
      // Backward moves visit entries in reverse, so the earliest tween writes a shared value last.
      for (size_t i = entries_.size(); i-- > 0 && IsActive();) MoveEntry(entries_[i], from, playhead_);
    }
  }
  if (--moving_ == 0 && !IsActive()) entries_.clear();
}

// Finds the nearest callback strictly beyond the playhead, or the target itself. From 1 to 5 with
// callbacks at 2 and 4, the stops are 2, 4 and 5. The strict comparison keeps a callback just
// reached from being chosen again.
double Sequence::NextStop(double to) const {
  double stop = to;
  for (const auto& entry : entries_) {
    if (entry.tween) continue;
    if (to > playhead_ ? entry.start > playhead_ && entry.start < stop
                       : entry.start < playhead_ && entry.start > stop)
      stop = entry.start;
  }
  return stop;
}

void Sequence::MoveEntry(Entry& entry, double from, double to) {
  if (entry.callback) {
    // The position left is excluded and the one reached included, so resting on a callback does
    // not fire it twice. For a callback at 2, moving 0 to 2 fires it and 2 to 3 does not.
    bool passed =
        to > from ? from < entry.start && entry.start <= to : to <= entry.start && entry.start < from;
    if (passed) entry.callback();
    return;
  }
  Tween& tween = *entry.tween;
  if (!tween.IsActive()) return;
  // -1 marks a tween that is before its start or still in its delay. With start 2, delay 0.5 and
  // span 3, position 2.25 gives -1, 4 gives 2 and 9 gives 3.
  double local = to - entry.start < tween.delay_ ? -1 : std::min(to - entry.start, tween.Span());
  // A finished tween keeps the same local time, so it stops writing and later tweens can drive the
  // same value.
  if (local == entry.local) return;
  entry.local = local;
  if (local < 0)
    tween.Rewind();
  else
    tween.GotoTime(local);
}

void Sequence::RewindTweens() {
  // Latest first, so that the earliest tween of a shared value leaves its start value.
  for (size_t i = entries_.size(); i-- > 0;) {
    Entry& entry = entries_[i];
    // Tweens not yet begun have nothing to undo, and callbacks do not fire on a rewind.
    if (!entry.tween || entry.local < 0) continue;
    entry.local = -1;
    entry.tween->Rewind();
  }
  // Moving the playhead before time 0 lets callbacks at 0 fire again in the next loop.
  playhead_ = kBeforeStart;
}

}  // namespace engine
