#include "engine/audio/SoundLibraryLog.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace {

// ALSA's snd_lib_error_handler_t and snd_lib_error_set_handler, reached through dlsym so that the game
// needs ALSA only where OpenAL Soft uses it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

std::mutex g_mutex;
std::string g_lastError;

void OnAlsaError(const char*, int, const char*, int, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  std::lock_guard lock(g_mutex);
  g_lastError = text;
}

}  // namespace

void SoundLibraryLog::Capture() {
  static std::once_flag once;
  std::call_once(once, [] {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // The same library OpenAL Soft opens later, so the handler is in place when it does.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NODELETE);
    if (!alsa) return;
    if (auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
      set(&OnAlsaError);
    dlclose(alsa);
  });
}

std::string SoundLibraryLog::TakeLastError() {
  std::lock_guard lock(g_mutex);
  std::string error;
  error.swap(g_lastError);
  return error;
}

}  // namespace engine
