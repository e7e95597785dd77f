/*
 * Points the engine's default save store at profile.json in the data directory. On a reset, the
 * profile and its .bak are renamed first, so the new store is created when neither is left under
 * its old name.
 */
#include "app/Profile.h"

#include <ctime>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/save/DefaultSaveStore.h"

namespace app {

namespace {

constexpr engine::Log kLog("Profile");

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}
}  // namespace

std::string OpenProfile(const std::filesystem::path& dataDir, bool reset) {
  std::filesystem::path file = dataDir / "profile.json";
  if (reset) {
    std::string stamp = UtcStamp();
    for (const auto& path : {file, std::filesystem::path(file.string() + ".bak")}) {
      std::error_code ec;
      if (!std::filesystem::exists(path, ec)) continue;
      // Both files get the same stamp, so a pair set aside together can be matched by the end of
      // its names.
      std::filesystem::path aside = path.string() + ".before-reset-" + stamp;
      std::filesystem::rename(path, aside, ec);
      // Returning here leaves the default store as it was.
      if (ec) return "cannot move the old profile " + path.string() + " aside: " + ec.message();
      kLog.Info("the old profile is kept as %s", aside.c_str());
    }
  }
  engine::SetDefaultSaveStore(std::make_unique<engine::SaveStore>(file));
  return "";
}

}  // namespace app
