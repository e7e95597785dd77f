#pragma once

#include <cstddef>

namespace engine {

// Memory for value tweens, recycled: a tween made mid-play takes the block of one that has ended, so that
// play in a steady state makes no heap allocations for its tweens. Freed blocks are kept per size for the
// whole run, linked through their own first bytes. Main thread only, as every tween is.
class TweenBlocks {
 public:
  static void* Take(std::size_t bytes);
  static void Give(void* block, std::size_t bytes) noexcept;
};

// An allocator over TweenBlocks, for std::allocate_shared (which puts the tween and its count together).
template <class T>
struct TweenAllocator {
  using value_type = T;
  TweenAllocator() = default;
  template <class U>
  TweenAllocator(const TweenAllocator<U>&) {}  // implicit, as allocators rebind
  T* allocate(std::size_t n) { return static_cast<T*>(TweenBlocks::Take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { TweenBlocks::Give(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const TweenAllocator<U>&) const {
    return true;
  }
};

}  // namespace engine
