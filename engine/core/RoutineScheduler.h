#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
struct Clock;

// Runs the timed routines of every component, in the order they were started.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock);
  ~RoutineScheduler();

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOf(const Component& owner);
  size_t Count() const;

  // Resumes the routines whose frame, time or condition wait is over.
  void ResumeFrameWaits();
  // Resumes the routines waiting for the physics step that just ran.
  void ResumeStepWaits();

 private:
  struct Entry {
    uint64_t id;
    Handle<Component> owner;
    Routine::Handle coroutine;
    bool stopped = false;
    bool running = false;
  };
  bool Due(const Entry& e, bool stepPhase) const;
  void Resume(size_t index);
  void Sweep();

  static constexpr size_t kReservedRoutines = 512;

  const Clock& clock_;
  std::vector<Entry> entries_;
  std::vector<Routine::Handle> dead_;
  uint64_t nextId_ = 1;
  int depth_ = 0;  // routines resumed inside routines: sweep only at the outermost level
};

}  // namespace engine
