#include "engine/core/BlockPool.h"

#include <algorithm>
#include <array>
#include <new>

namespace engine {

namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kSizes = 32;  // blocks up to 2 KB are pooled

struct FreeBlock {
  FreeBlock* next;
};

// Trivially destructible, so that it can still be read after the thread's drain below has run: objects
// destroyed later in the exit (statics holding tweens or routines) give their blocks back then.
struct FreeLists {
  std::array<FreeBlock*, kSizes> heads{};
  std::array<std::size_t, kSizes> counts{};
  bool drained = false;
};

thread_local FreeLists t_lists;

// Empties the thread's lists when the thread ends; registered by the first block kept.
struct Drain {
  ~Drain() {
    for (FreeBlock*& head : t_lists.heads)
      while (head) {
        FreeBlock* next = head->next;
        ::operator delete(head);
        head = next;
      }
    t_lists.counts.fill(0);
    t_lists.drained = true;
  }
};

thread_local Drain t_drain;

// The list for a block of `size` bytes, or kSizes for one too large to pool.
std::size_t ListOf(std::size_t size) {
  return size == 0 ? 0 : (size - 1) / kGranule;
}

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
  const std::size_t list = ListOf(size);
  if (list >= kSizes) return ::operator new(size);
  if (FreeBlock* block = t_lists.heads[list]) {
    t_lists.heads[list] = block->next;
    --t_lists.counts[list];
    return block;
  }
  return ::operator new((list + 1) * kGranule);
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
  const std::size_t list = ListOf(size);
  if (list >= kSizes || t_lists.drained) {
    ::operator delete(block);
    return;
  }
  static_cast<void>(&t_drain);  // constructs the thread's drain, so that its destructor runs
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = t_lists.heads[list];
  t_lists.heads[list] = freed;
  ++t_lists.counts[list];
}

void BlockPool::Stock(std::size_t largest, std::size_t count) {
  if (t_lists.drained) return;
  const std::size_t last = std::min(ListOf(largest), kSizes - 1);
  for (std::size_t list = 0; list <= last; ++list)
    while (t_lists.counts[list] < count) Free(::operator new((list + 1) * kGranule), (list + 1) * kGranule);
}

}  // namespace engine
