#pragma once

#include <cstddef>

namespace engine {

// Memory for what play makes and ends over and over (routine frames, value tweens): blocks of a few
// sizes, kept on free lists when given back and handed to the next request of that size, so that a steady
// state allocates nothing once the first of each size has come and gone. Blocks larger than the biggest
// size come from the heap. One pool per thread; blocks given back after the thread's pool has been
// emptied at its exit go straight to the heap.
class BlockPool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size) noexcept;
  // Tops the free lists of every pooled size up to `largest` bytes up to `count` blocks each, so that play
  // that makes up to that many at once takes none from the heap (a level calls it when it is built).
  static void Stock(std::size_t largest, std::size_t count);
};

// An allocator over BlockPool, for std::allocate_shared (which puts the object and its count together).
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) {}  // implicit, as allocators rebind
  T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const {
    return true;
  }
};

}  // namespace engine
