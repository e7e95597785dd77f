#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {

struct Entry {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// All game logic runs on the main thread, so the registry needs no lock.
struct Registry {
  std::vector<Entry> entries{Entry{}};  // slot 0 stays empty: it is the null handle
  std::vector<uint32_t> freeSlots;
  uint64_t created = 0;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

Object::Object() {
  Registry& r = TheRegistry();
  if (r.freeSlots.empty()) {
    slot_ = static_cast<uint32_t>(r.entries.size());
    r.entries.push_back(Entry{});
    // Every slot can come back free: a destruction, often in play, then grows nothing.
    r.freeSlots.reserve(r.entries.capacity());
  } else {
    slot_ = r.freeSlots.back();
    r.freeSlots.pop_back();
  }
  r.entries[slot_].object = this;
  generation_ = r.entries[slot_].generation;
  ++r.created;
}

Object::~Object() {
  Registry& r = TheRegistry();
  Entry& e = r.entries[slot_];
  e.object = nullptr;
  ++e.generation;
  r.freeSlots.push_back(slot_);
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
  Registry& r = TheRegistry();
  if (slot == 0 || slot >= r.entries.size()) return nullptr;
  const Entry& e = r.entries[slot];
  return e.generation == generation ? e.object : nullptr;
}

uint64_t Object::CreatedCount() {
  return TheRegistry().created;
}

}  // namespace engine
