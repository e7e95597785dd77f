#pragma once

#include <cstddef>

namespace engine {

// Where routine frames live: blocks of a few sizes, kept on free lists when a routine ends and handed to
// the next routine of that size, so that routines started during play allocate nothing once the first of
// each size has run. Frames larger than the biggest size come from the heap. One pool per thread.
class RoutineFramePool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* frame, std::size_t size) noexcept;
};

}  // namespace engine
