#pragma once

#include <string>

namespace engine {

// The sound libraries write their own errors straight to stderr: OpenAL Soft its "AL lib:" lines and
// ALSA, which OpenAL Soft loads, several lines for a machine without a sound card. This takes them over
// so that the game reports what matters in one line of its own.
class SoundLibraryLog {
 public:
  // Quiets OpenAL Soft's log (unless ALSOFT_LOGLEVEL asks for it) and catches ALSA's error messages.
  // Call before the first OpenAL call; calling again does nothing.
  static void Capture();
  // The last ALSA error message caught since the previous call ("" when none), and forgets them.
  static std::string TakeLastError();
};

}  // namespace engine
