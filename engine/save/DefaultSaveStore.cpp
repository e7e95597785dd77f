/*
 * Holds the single process-wide store in a function-local static; replacing it destroys the
 * previous store, so references obtained earlier must no longer be used.
 */
#include "engine/save/DefaultSaveStore.h"

#include <stdexcept>

namespace engine {

namespace {
std::unique_ptr<SaveStore>& Slot() {
  static std::unique_ptr<SaveStore> store;
  return store;
}
}  // namespace

SaveStore& DefaultSaveStore() {
  if (!Slot()) throw std::logic_error("no save file is open");
  return *Slot();
}

void SetDefaultSaveStore(std::unique_ptr<SaveStore> store) {
  Slot() = std::move(store);
}

bool HasDefaultSaveStore() {
  return Slot() != nullptr;
}

}  // namespace engine
