#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/save/DefaultSaveStore.h"

namespace testsupport {

// A fresh data directory for one test, with the default save file opened in it; removed afterwards.
class TempDataDir {
 public:
  TempDataDir() {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("knotshot-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Reopen();
  }
  ~TempDataDir() {
    engine::SetDefaultSaveStore(nullptr);
    std::filesystem::remove_all(dir_);
  }
  // Opens the save file again, as a new launch of the game would.
  void Reopen() {
    engine::SetDefaultSaveStore(nullptr);
    engine::SetDefaultSaveStore(std::make_unique<engine::SaveStore>(ProfilePath()));
  }
  const std::filesystem::path& Path() const { return dir_; }
  std::filesystem::path ProfilePath() const { return dir_ / "profile.json"; }

 private:
  std::filesystem::path dir_;
};

}  // namespace testsupport
