/*
 * Runs the start-up checks on a background thread and publishes their outcome on the thread that
 * calls BeginFrame. The future pending_ links the two: it is valid from the start of a check until
 * BeginFrame collects the result, and only then do the stored result, the app instance and the
 * callback follow.
 */
#include "engine/services/AppServices.h"

#include <unistd.h>

#include <array>
#include <fstream>
#include <system_error>
#include <utility>

namespace engine {

const char* ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
  }
  return "?";
}

AppServices::AppServices(Dependencies dependencies) : dependencies_(std::move(dependencies)) {}

AppServices::~AppServices() {
  if (pending_.valid()) pending_.wait();
}

bool AppServices::CheckAndFixDependenciesAsync(std::function<void(const DependencyResult&)> done) {
  if (pending_.valid()) return false;
  done_ = std::move(done);
  // The worker gets its own copy of the dependencies and touches no member of this object, so no
  // lock is needed.
  pending_ = std::async(std::launch::async, [deps = dependencies_] { return CheckAndFix(deps); });
  return true;
}

void AppServices::BeginFrame() {
  if (!pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  // get() also empties pending_, so the callback below can already start another check.
  result_ = pending_.get();
  if (result_->status == DependencyStatus::Available)
    instance_ = AppInstance{"[DEFAULT]", dependencies_.dataDirectory};
  // Taken out of done_ before the call, so a callback that starts a new check does not have its
  // new callback wiped.
  if (auto done = std::exchange(done_, nullptr)) done(*result_);
}

DependencyResult AppServices::CheckAndFix(const Dependencies& deps) {
  namespace fs = std::filesystem;
  const fs::path& dir = deps.dataDirectory;
  if (dir.empty()) return {DependencyStatus::UnavailableMissing, "no data directory given"};
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir))
    return {DependencyStatus::UnavailablePermission,
            "data directory '" + dir.string() +
                "' cannot be created: " + (ec ? ec.message() : "not a directory")};
  fs::path probe = dir / (".write-test-" + std::to_string(::getpid()));
  {
    std::ofstream out(probe, std::ios::trunc);
    out << "ok";
    // Pushes the buffered bytes to the system now; otherwise a full disk might not show in the
    // stream state tested next.
    out.flush();
    if (!out)
      return {DependencyStatus::UnavailablePermission,
              "data directory '" + dir.string() + "' cannot be written"};
  }
  fs::remove(probe, ec);

  std::ifstream font(deps.fontFile, std::ios::binary);
  if (!font)
    return {DependencyStatus::UnavailableMissing, "font '" + deps.fontFile.string() + "' is missing"};
  std::array<char, 4> magic{};
  font.read(magic.data(), magic.size());
  const std::string tag(magic.data(), static_cast<size_t>(font.gcount()));
  // The explicit length keeps the zero bytes, the first of which would otherwise end the string. A
  // file under four bytes gives a shorter tag and matches none.
  if (tag != std::string("\0\1\0\0", 4) && tag != "true" && tag != "OTTO")
    return {DependencyStatus::UnavailableInvalid,
            "font '" + deps.fontFile.string() + "' is not a TrueType font"};

  if (!deps.clipBankPresent || !deps.clipBankPresent())
    return {DependencyStatus::UnavailableMissing, "the clip bank is not built"};
  return {DependencyStatus::Available, ""};
}

}  // namespace engine
