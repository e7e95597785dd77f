#include "engine/core/tween/TweenBlocks.h"

#include <array>
#include <new>

namespace engine {

namespace {

struct FreeBlock {
  FreeBlock* next;
};

// One list per block size. The value types tweens animate make a handful of sizes; a size beyond the
// table's room goes straight back to the heap.
struct SizeClass {
  std::size_t bytes = 0;
  FreeBlock* first = nullptr;
};
constexpr std::size_t kSizeClasses = 16;
// Never destroyed: tweens held by static objects may still give their blocks back during exit, and the
// kept blocks stay reachable from here (no leak to report).
std::array<SizeClass, kSizeClasses>& Classes() {
  static auto* classes = new std::array<SizeClass, kSizeClasses>();
  return *classes;
}

SizeClass* ClassFor(std::size_t bytes) {
  for (SizeClass& c : Classes()) {
    if (c.bytes == bytes) return &c;
    if (c.bytes == 0) {
      c.bytes = bytes;
      return &c;
    }
  }
  return nullptr;
}

}  // namespace

void* TweenBlocks::Take(std::size_t bytes) {
  if (SizeClass* c = ClassFor(bytes); c && c->first) {
    FreeBlock* block = c->first;
    c->first = block->next;
    return block;
  }
  return ::operator new(bytes < sizeof(FreeBlock) ? sizeof(FreeBlock) : bytes);
}

void TweenBlocks::Give(void* block, std::size_t bytes) noexcept {
  SizeClass* c = ClassFor(bytes);
  if (!c) {
    ::operator delete(block);
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = c->first;
  c->first = freed;
}

}  // namespace engine
