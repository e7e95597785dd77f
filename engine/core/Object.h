#pragma once

#include <cstdint>

namespace engine {

// Base of everything a handle can point at (objects and components). Each instance takes a slot in a
// registry; the slot's generation changes when the instance dies, so stale handles resolve to nothing.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t Slot() const { return slot_; }
  uint32_t Generation() const { return generation_; }

  // Resolves a (slot, generation) pair to the live instance, or nullptr when it is gone.
  static Object* Resolve(uint32_t slot, uint32_t generation);
  // How many instances were made since the program started (frames that make none should allocate nothing).
  static uint64_t CreatedCount();

 private:
  uint32_t slot_;
  uint32_t generation_;
};

}  // namespace engine
