/*
 * Gives an installation a lasting random id and first-launch time. On enable, Record reads both
 * from a small JSON file in the data directory; if the file is absent or unusable it makes new
 * ones and writes them. recorded_ is set only when the values were read from or written to that
 * file, so a failed attempt is repeated on the next enable, while error_ holds the reason.
 */
#include "engine/services/Attribution.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/save/AtomicFileWriter.h"

namespace engine {

namespace {

constexpr Log kLog("Attribution");

// A random (version 4) UUID.
std::string NewInstallId() {
  std::random_device device;
  std::mt19937_64 rng((static_cast<uint64_t>(device()) << 32) ^ device());
  uint64_t hi = rng(), lo = rng();
  // The low 16 bits of hi print as the third group; its top digit becomes the version, so abcd
  // turns into 4bcd.
  hi = (hi & ~0xf000ull) | 0x4000ull;
  // The top two bits of lo become binary 10, the variant, so a fourth group of ffff turns into
  // bfff.
  lo = (lo & ~(0xc000ull << 48)) | (0x8000ull << 48);
  char text[40];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                static_cast<unsigned>((hi >> 16) & 0xffff), static_cast<unsigned>(hi & 0xffff),
                static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xffffffffffffull));
  return text;
}

std::string UtcNow() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

void Attribution::OnEnable() {
  if (!recorded_) Record();
}

void Attribution::Record() {
  namespace fs = std::filesystem;
  error_.clear();
  if (dataDirectory_.empty()) {
    error_ = "attribution: no data directory set; the install is not recorded";
    kLog.Warning("%s", error_.c_str());
    return;
  }
  const fs::path file = dataDirectory_ / kFileName;
  std::error_code exists;
  if (fs::exists(fs::symlink_status(file, exists))) {
    // Only a small regular file is read: a FIFO or a device in its place would hang or fill the memory.
    constexpr size_t kMaxRecordBytes = 64 << 10;
    std::string text;
    try {
      text = ReadRegularFile(file, kMaxRecordBytes);
    } catch (const FileReadError&) {
    }
    // Parsed without exceptions: an unread or broken file yields a value that is not an object, so
    // both fields below come back empty and the file counts as damaged.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    auto field = [&](const char* name) -> std::string {
      const auto found = json.is_object() ? json.find(name) : json.end();
      return found != json.end() && found->is_string() ? found->get<std::string>() : "";
    };
    // Both are needed: a record with only one of them is replaced whole.
    if (!field("installId").empty() && !field("firstLaunch").empty()) {
      installId_ = field("installId");
      firstLaunch_ = field("firstLaunch");
      recorded_ = true;
      return;
    }
    std::error_code ec;
    fs::rename(file, fs::path(file) += ".bad", ec);
    kLog.Warning("install record '%s' is damaged; kept as %s.bad and replaced", file.c_str(), file.c_str());
  }
  installId_ = NewInstallId();
  firstLaunch_ = UtcNow();
  try {
    AtomicFileWriter(::write).Replace(
        file, nlohmann::json{{"installId", installId_}, {"firstLaunch", firstLaunch_}}.dump(2) + "\n");
    // Skipped when the write throws: the new id then stays in memory, but recorded_ remains false.
    recorded_ = newInstall_ = true;
  } catch (const std::exception& e) {
    error_ = std::string("attribution: the install is not recorded: ") + e.what();
    kLog.Warning("%s", error_.c_str());
  }
}

}  // namespace engine
