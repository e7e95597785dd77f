/*
 * Keeps started routines in one list and resumes those that are due, in separate passes for frames
 * and physics steps. Stopping or finishing only flags an entry; Sweep removes flagged entries and
 * destroys their frames once no routine is running, so the index Resume holds stays valid. An
 * exception inside a routine comes out of the call that resumed it.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {

RoutineScheduler::RoutineScheduler(const Clock& clock) : clock_(clock) {
  // Room for a busy level's routines, so that routines started in play grow nothing.
  entries_.reserve(kReservedRoutines);
  dead_.reserve(kReservedRoutines);
}

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_)
    if (e.coroutine) e.coroutine.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  uint64_t id = nextId_++;
  entries_.push_back(Entry{id, Handle<Component>(&owner), h});
  // Runs the routine up to its first wait before returning, so the returned id may already belong
  // to a finished one.
  Resume(entries_.size() - 1);
  Sweep();
  return RoutineHandle{id};
}

// An unknown or finished id matches nothing. A routine that stops itself still runs on to its next
// suspension.
void RoutineScheduler::Stop(RoutineHandle handle) {
  for (Entry& e : entries_)
    if (e.id == handle.id) e.stopped = true;
  Sweep();
}

void RoutineScheduler::StopAllOf(const Component& owner) {
  for (Entry& e : entries_)
    if (e.owner == &owner) e.stopped = true;
  Sweep();
}

size_t RoutineScheduler::Count() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; });
}

bool RoutineScheduler::Due(const Entry& e, bool stepPhase) const {
  const RoutineWait& w = e.coroutine.promise().wait;
  using K = RoutineWait::Kind;
  if (stepPhase) return w.kind == K::FixedStep && clock_.stepCount > w.sinceStep;
  // Applies to waits of zero seconds too: one begun in frame 10 resumes in frame 11 at the
  // earliest.
  if (clock_.frameCount <= w.sinceFrame) return false;
  switch (w.kind) {
    case K::NextFrame:
      return true;
    case K::GameSeconds:
      return clock_.gameTime >= w.resumeAt - 1e-6;
    case K::RealSeconds:
      return clock_.realTime >= w.resumeAt - 1e-6;
    case K::Until:
      return w.until();
    case K::FixedStep:
      return false;
  }
  return false;
}

void RoutineScheduler::Resume(size_t index) {
  Entry& e = entries_[index];
  Routine::Handle h = e.coroutine;
  e.running = true;
  ++depth_;
  h.resume();
  --depth_;
  // The vector may have grown while the routine ran; find the entry again by position.
  Entry& after = entries_[index];
  after.running = false;
  if (h.done()) {
    after.stopped = true;
    if (h.promise().error) {
      // Copied out first, because Sweep may destroy the frame that holds the promise.
      std::exception_ptr error = h.promise().error;
      Sweep();
      std::rethrow_exception(error);
    }
  }
}

void RoutineScheduler::ResumeFrameWaits() {
  // n is taken before the loop, so routines started during this pass are left for the next one.
  for (size_t i = 0, n = entries_.size(); i < n && i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.stopped || e.running) continue;
    if (!e.owner) {
      e.stopped = true;
      continue;
    }
    if (!e.owner->DestroyQueued() && Due(e, false)) Resume(i);
  }
  Sweep();
}

void RoutineScheduler::ResumeStepWaits() {
  for (size_t i = 0, n = entries_.size(); i < n && i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.stopped || e.running || !e.owner || e.owner->DestroyQueued()) continue;
    if (Due(e, true)) Resume(i);
  }
  Sweep();
}

void RoutineScheduler::Sweep() {
  if (depth_ > 0) return;
  // The list is kept between sweeps; a sweep started by a destroyed frame (below) makes its own.
  std::vector<Routine::Handle> dead = std::move(dead_);
  dead.clear();
  // remove_if keeps the remaining entries in order, which preserves the order of starting.
  auto end = std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    if (!e.stopped || e.running) return false;
    dead.push_back(e.coroutine);
    return true;
  });
  entries_.erase(end, entries_.end());
  // Destroying a frame runs its locals' destructors, which may stop other routines: do it last.
  for (Routine::Handle h : dead) h.destroy();
  // Keep the larger buffer, so later sweeps can reuse its memory.
  if (dead.capacity() > dead_.capacity()) dead_ = std::move(dead);
}

}  // namespace engine
