#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Component;

// A small number for each dynamic type of component, given when a component is attached, so that a lookup
// by type (GameObject::GetComponent<T> and its kin, run many times a frame) asks the type system once for
// each pair of a dynamic type and a looked-up type, then reads the answer from a table: a dynamic_cast
// over every component of every lookup walked the class hierarchy comparing type names.
class ComponentKind {
 public:
  // Kinds the tables hold; a component of a type numbered past them (or never numbered) is cast as before.
  static constexpr uint16_t kTabled = 256;
  static constexpr uint16_t kUnnumbered = 0xffff;

  // The number of a dynamic type: the same for the same type, kUnnumbered once kTabled types have one.
  static uint16_t Of(const std::type_info& type);

  // What dynamic_cast<T*>(component) returns, for a component whose dynamic type has number `kind`.
  template <class T>
  static T* Cast(Component* component, uint16_t kind) {
    if constexpr (std::is_base_of_v<T, Component>) {
      return component;
    } else {
      if (kind >= kTabled) return dynamic_cast<T*>(component);
      std::atomic<int32_t>& entry = Table<std::remove_cv_t<T>>::entries[kind];
      int32_t answer = entry.load(std::memory_order_relaxed);
      if (answer == kUnknown) {
        answer = Learn(component, dynamic_cast<T*>(component));
        entry.store(answer, std::memory_order_relaxed);
      }
      if (answer == kNone) return nullptr;
      // Within one dynamic type the T part always sits at the same distance from the Component part.
      return static_cast<T*>(static_cast<void*>(Bytes(component) + (answer >> 1)));
    }
  }

 private:
  // An entry is kUnknown until learnt, then kNone (no conversion) or the distance to the T part, doubled
  // and odd.
  static constexpr int32_t kUnknown = 0;
  static constexpr int32_t kNone = 2;

  template <class T>
  struct Table {
    static inline std::array<std::atomic<int32_t>, kTabled> entries{};
  };

  static char* Bytes(Component* component) { return static_cast<char*>(static_cast<void*>(component)); }
  template <class T>
  static int32_t Learn(Component* component, T* converted) {
    if (!converted) return kNone;
    const auto* part = static_cast<const volatile char*>(static_cast<const volatile void*>(converted));
    return static_cast<int32_t>((part - Bytes(component)) * 2 + 1);
  }
};

}  // namespace engine
