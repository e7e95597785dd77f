#include "engine/save/SaveStore.h"

#include <chrono>
#include <ctime>
#include <iostream>
#include <system_error>
#include <utility>

#include "engine/core/RegularFile.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kLogPrefix = "SaveStore: ";

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof(text), "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// A name beside the file that no earlier damaged copy uses.
fs::path DamagedName(const fs::path& path) {
  fs::path base = path;
  base += ".damaged-" + UtcStamp();
  fs::path name = base;
  std::error_code error;
  for (int n = 2; fs::exists(fs::symlink_status(name, error)); ++n)
    name = base.string() + '-' + std::to_string(n);
  return name;
}

void MoveAside(const fs::path& path, const char* what, const std::string& reason) {
  const fs::path aside = DamagedName(path);
  std::error_code error;
  fs::rename(path, aside, error);
  if (error) {
    std::cerr << kLogPrefix << what << " '" << path.string() << "' is damaged (" << reason
              << ") and could not be moved aside to '" << aside.string() << "' (" << error.message()
              << "); ignoring it\n";
  } else {
    std::cerr << kLogPrefix << what << " '" << path.string() << "' is damaged (" << reason
              << "); moved it to '" << aside.string() << "'\n";
  }
}

struct Copy {
  SaveValues values;
  std::string bytes;
};

// Reads one copy of the store; moves a damaged or unreadable one aside and returns nothing.
std::optional<Copy> ReadCopy(const fs::path& path, const char* what) {
  std::error_code error;
  if (!fs::exists(fs::symlink_status(path, error))) return std::nullopt;
  std::string reason;
  try {
    std::string bytes = ReadRegularFile(path, SaveStore::kMaxFileBytes);
    SaveValues values = DecodeSave(bytes);
    return Copy{std::move(values), std::move(bytes)};
  } catch (const FileReadError& readError) {
    reason = std::string("cannot be read: ") + readError.what();
  } catch (const SaveFormatError& formatError) {
    reason = formatError.what();
  }
  MoveAside(path, what, reason);
  return std::nullopt;
}

}  // namespace

SaveStore::SaveStore(fs::path file) : SaveStore(std::move(file), ::write) {}

SaveStore::SaveStore(fs::path file, AtomicFileWriter::WriteFunction write)
    : file_(std::move(file)), writer_(std::move(write)) {
  std::error_code error;
  const bool mainExisted = fs::exists(fs::symlink_status(file_, error));
  std::optional<Copy> copy = ReadCopy(file_, "save file");
  if (!copy) {
    copy = ReadCopy(BackupFile(), "last good copy");
    if (copy) {
      std::cerr << kLogPrefix << "restored '" << file_.string() << "' from its last good copy '"
                << BackupFile().string() << "'\n";
    } else if (mainExisted) {
      std::cerr << kLogPrefix << "no last good copy of '" << file_.string()
                << "'; starting with an empty save\n";
    }
  }
  if (copy) {
    values_ = std::move(copy->values);
    lastGoodBytes_ = std::move(copy->bytes);
  }
}

fs::path SaveStore::BackupFile() const {
  fs::path backup = file_;
  backup += ".bak";
  return backup;
}

bool SaveStore::HasKey(const std::string& key) const {
  return values_.contains(key);
}

void SaveStore::SaveInt(const std::string& key, int32_t value) {
  Save(key, value);
}
void SaveStore::SaveFloat(const std::string& key, float value) {
  Save(key, value);
}
void SaveStore::SaveBool(const std::string& key, bool value) {
  Save(key, value);
}
void SaveStore::SaveIntBoolMap(const std::string& key, const std::map<int32_t, bool>& value) {
  Save(key, value);
}

int32_t SaveStore::LoadInt(const std::string& key) const {
  return Load<int32_t>(key);
}
float SaveStore::LoadFloat(const std::string& key) const {
  return Load<float>(key);
}
bool SaveStore::LoadBool(const std::string& key) const {
  return Load<bool>(key);
}
std::map<int32_t, bool> SaveStore::LoadIntBoolMap(const std::string& key) const {
  return Load<IntBoolMap>(key);
}

std::optional<SaveValue> SaveStore::Find(const std::string& key) const {
  const auto entry = values_.find(key);
  if (entry == values_.end()) return std::nullopt;
  return entry->second;
}

void SaveStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) > 0) Persist();
}

void SaveStore::DeleteAll() {
  values_.clear();
  Persist();
}

void SaveStore::Save(const std::string& key, SaveValue value) {
  CheckSaveKey(key);
  values_.insert_or_assign(key, std::move(value));
  Persist();
}

void SaveStore::Persist() {
  std::string bytes = EncodeSave(values_);
  // The backup is replaced first: a failure or crash after it leaves both files on the previous state.
  if (lastGoodBytes_) {
    try {
      writer_.Replace(BackupFile(), *lastGoodBytes_);
      backupFailing_ = false;
    } catch (const SaveWriteError& error) {
      // The backup only guards against a damaged file; the atomic write below keeps the file whole anyway.
      if (!backupFailing_)
        std::cerr << kLogPrefix << "cannot keep the last good copy (" << error.what()
                  << "); saving without it\n";
      backupFailing_ = true;
    }
  }
  writer_.Replace(file_, bytes);
  lastGoodBytes_ = std::move(bytes);
}

void SaveStore::KeepCopyAside(const std::string& reason) {
  if (!copyKept_ && lastGoodBytes_) {
    const fs::path aside = DamagedName(file_);
    try {
      writer_.Replace(aside, *lastGoodBytes_);
      copyKept_ = aside;
    } catch (const SaveWriteError& error) {
      std::cerr << kLogPrefix << "'" << file_.string() << "': " << reason << "; could not keep a copy ("
                << error.what() << ")\n";
      return;
    }
  }
  std::cerr << kLogPrefix << "'" << file_.string() << "': " << reason;
  if (copyKept_) std::cerr << "; the file as it was is kept as '" << copyKept_->string() << "'";
  std::cerr << "\n";
}

template <typename T>
const T& SaveStore::Load(const std::string& key) const {
  const char* wanted = SaveTypeName(SaveValue(std::in_place_type<T>));
  const auto entry = values_.find(key);
  if (entry == values_.end()) throw SaveKeyMissing(key, wanted);
  if (const T* value = std::get_if<T>(&entry->second)) return *value;
  throw SaveTypeMismatch(key, SaveTypeName(entry->second), wanted);
}

}  // namespace engine
