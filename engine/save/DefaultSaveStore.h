#pragma once

#include <memory>

#include "engine/save/SaveStore.h"

namespace engine {

// The save file the game's profile lives in, opened by the app in the data directory (or by a test in a
// temporary one). Throws std::logic_error when nothing has been opened.
SaveStore& DefaultSaveStore();
void SetDefaultSaveStore(std::unique_ptr<SaveStore> store);
bool HasDefaultSaveStore();

}  // namespace engine
