/*
 * Remembers a target by slot and generation instead of by pointer, and resolves the pair through
 * Object::Resolve at each access, so holding a handle does not keep the target alive.
 */
#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// Weak, generation-checked reference. It reports "gone" (null) once its target has been destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) {
    if (target) {
      slot_ = target->Slot();
      generation_ = target->Generation();
    }
  }
  // Converting resolves the other handle first, so one whose target is gone becomes an empty
  // handle instead of carrying its old numbers over.
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
      : Handle(static_cast<T*>(other.Get())) {}

  T* Get() const { return static_cast<T*>(Object::Resolve(slot_, generation_)); }
  T* operator->() const {
    T* p = Get();
    assert(p && "handle to a destroyed object");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  // Compares the stored numbers without resolving them: a handle to a destroyed object differs
  // from an empty one here, though both equal a null pointer below.
  bool operator==(const Handle& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
