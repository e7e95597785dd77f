#pragma once

#include <cstdint>

namespace testsupport {

// Heap allocations made through operator new (every form) by any thread since the program started. A
// binary that links AllocationCounter.cpp replaces the global operator new and delete with counting ones.
struct HeapAllocations {
  uint64_t count = 0;
  uint64_t bytes = 0;

  static HeapAllocations Now();
  HeapAllocations operator-(const HeapAllocations& earlier) const {
    return {count - earlier.count, bytes - earlier.bytes};
  }
};

}  // namespace testsupport
