#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game {

// The clip table of the one-shot sounds: the index is the clip id.
struct SFX_Manager {
  std::vector<engine::AudioClipPtr> audios;
};

}  // namespace game
