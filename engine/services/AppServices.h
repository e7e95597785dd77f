#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

enum class DependencyStatus {
  Available,
  UnavailableMissing,     // a file or resource is not there
  UnavailablePermission,  // the data directory cannot be created or written
  UnavailableInvalid,     // a file is there but is not what it should be
};

const char* ToString(DependencyStatus status);

struct DependencyResult {
  DependencyStatus status = DependencyStatus::Available;
  std::string detail;  // what failed, for the log; "" when available
};

// What the game needs before its services start.
struct Dependencies {
  static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  std::filesystem::path dataDirectory;
  std::filesystem::path fontFile = kDefaultFont;
  // Reports whether the clip bank is built; called on the worker thread, so it must only read.
  std::function<bool()> clipBankPresent;
};

// The app-services stand-in: checks (and where it can, fixes) the game's dependencies on a worker thread
// and hands the status back to the main thread. Once everything is available the default app instance
// exists.
class AppServices : public EngineModule {
 public:
  struct AppInstance {
    std::string name = "[DEFAULT]";
    std::filesystem::path dataDirectory;
  };

  explicit AppServices(Dependencies dependencies);
  // Waits for a check still running.
  ~AppServices() override;

  // Starts the check on a worker thread; `done` runs on the main thread, at the start of the first frame
  // after the check has finished. A check already running is not started again (false).
  bool CheckAndFixDependenciesAsync(std::function<void(const DependencyResult&)> done);
  bool Checking() const { return pending_.valid(); }
  const std::optional<DependencyResult>& Result() const { return result_; }
  // The default app instance, or null until a check has found everything available.
  const AppInstance* DefaultInstance() const { return instance_ ? &*instance_ : nullptr; }

  // The check itself, run where it is called: creates a missing data directory, then tests that it takes
  // a file, that the font is a readable TrueType/OpenType file and that the clip bank is there.
  static DependencyResult CheckAndFix(const Dependencies& dependencies);

  void BeginFrame() override;

 private:
  Dependencies dependencies_;
  std::future<DependencyResult> pending_;
  std::function<void(const DependencyResult&)> done_;
  std::optional<DependencyResult> result_;
  std::optional<AppInstance> instance_;
};

}  // namespace engine
