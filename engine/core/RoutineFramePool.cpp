#include "engine/core/RoutineFramePool.h"

#include <array>
#include <new>

namespace engine {

namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kSizes = 32;  // frames up to 2 KB are pooled

struct FreeBlock {
  FreeBlock* next;
};

struct FreeLists {
  std::array<FreeBlock*, kSizes> heads{};

  ~FreeLists() {
    for (FreeBlock* head : heads)
      while (head) {
        FreeBlock* next = head->next;
        ::operator delete(head);
        head = next;
      }
  }
};

thread_local FreeLists t_lists;

// The list for a frame of `size` bytes, or kSizes for one too large to pool.
std::size_t ListOf(std::size_t size) {
  return size == 0 ? 0 : (size - 1) / kGranule;
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
  const std::size_t list = ListOf(size);
  if (list >= kSizes) return ::operator new(size);
  if (FreeBlock* block = t_lists.heads[list]) {
    t_lists.heads[list] = block->next;
    return block;
  }
  return ::operator new((list + 1) * kGranule);
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
  const std::size_t list = ListOf(size);
  if (list >= kSizes) {
    ::operator delete(frame);
    return;
  }
  auto* block = static_cast<FreeBlock*>(frame);
  block->next = t_lists.heads[list];
  t_lists.heads[list] = block;
}

}  // namespace engine
