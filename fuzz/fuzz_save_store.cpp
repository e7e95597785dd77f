// The save store over a damaged profile and last good copy (the input, split at the first "\n=\n"): it
// must open, keep what it cannot read aside, save, and read back what it saved; the profile's rules must
// judge whatever it holds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/save/SaveStore.h"
#include "game/flow/ProfileRules.h"
#include "game/flow/SaveOrLoadManager.h"

namespace {

namespace fs = std::filesystem;

fs::path g_folder;

void Write(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // In memory: every save syncs the file to disk.
  const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  g_folder = base / ("knotshot-fuzz-save-store-" + std::to_string(::getpid()));
  std::cerr.rdbuf(nullptr);  // the store's messages on damaged files, one per input
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::Engine engine;  // the rules ask the running game for its level count
  fs::remove_all(g_folder);
  fs::create_directories(g_folder);
  const fs::path file = g_folder / "profile.json";
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find("\n=\n");
  Write(file, input.substr(0, split));
  if (split != std::string_view::npos) Write(file.string() + ".bak", input.substr(split + 3));

  {
    engine::SaveStore store(file);
    using Tags = game::SaveOrLoadManager;
    for (const char* tag :
         {Tags::CoinsTag, Tags::LevelTag, Tags::PowerLeftTag, Tags::PlayerIDTag, Tags::PlayerGunLevelTag,
          Tags::PlayerProjectileIDTag, Tags::PlayerGunFireDelayTag, Tags::PlayerGunPowerTag,
          Tags::PlayerGunsTag, Tags::PlayerProjectileTag, Tags::SoundTag, Tags::VibrateTag})
      if (const auto value = store.Find(Tags::Key(tag)))
        static_cast<void>(game::ProfileRules::Check(tag, *value));
    store.KeepCopyAside("fuzzing");
    store.SaveInt("fuzz", 7);
  }
  if (engine::SaveStore(file).LoadInt("fuzz") != 7) __builtin_trap();
  return 0;
}
