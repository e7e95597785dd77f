#pragma once

#include <filesystem>

#include "engine/audio/AudioClip.h"

namespace engine {

// RIFF/WAVE files of 16-bit PCM, for exporting synthesized clips and reading them back.
class WavFile {
 public:
  // Throws std::runtime_error naming the file and the system's reason when it cannot be written.
  static void Write(const std::filesystem::path& file, const AudioClip& clip);
  // Throws std::runtime_error naming the file and what is wrong with it (missing, not WAVE, not 16-bit
  // PCM, truncated).
  static AudioClipPtr Read(const std::filesystem::path& file);
};

}  // namespace engine
