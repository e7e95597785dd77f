#include "engine/core/ComponentKind.h"

#include <mutex>

namespace engine {

namespace {

// Open addressing over the types' hashes, in fixed storage: numbering a type takes no memory, even the
// first time a kind of component joins in the middle of play.
constexpr size_t kSlots = 2 * ComponentKind::kTabled;

struct Numbering {
  std::mutex mutex;
  std::array<const std::type_info*, kSlots> types{};
  std::array<uint16_t, kSlots> kinds{};
  uint16_t count = 0;
};

Numbering& TheNumbering() {
  static Numbering numbering;
  return numbering;
}

}  // namespace

uint16_t ComponentKind::Of(const std::type_info& type) {
  Numbering& n = TheNumbering();
  const std::lock_guard lock(n.mutex);
  // Never full: at most half the slots are taken.
  size_t slot = type.hash_code() % kSlots;
  for (; n.types[slot]; slot = (slot + 1) % kSlots)
    if (n.types[slot] == &type || *n.types[slot] == type) return n.kinds[slot];
  if (n.count == kTabled) return kUnnumbered;
  n.types[slot] = &type;
  n.kinds[slot] = n.count;
  return n.count++;
}

}  // namespace engine
