/*
 * Holds the saved values in a map in memory and writes the whole map out on every change.
 * Construction fills the map from the main file or, failing that, from the backup, and remembers
 * the raw bytes it decoded. From then on a save goes through Save to Persist, which writes those
 * remembered bytes to the backup and the new encoding to the main file, then remembers the new
 * bytes. Loads read only the map, not the disk.
 */
#include "engine/save/SaveStore.h"

#include <chrono>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr Log kLog("SaveStore");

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
  // symlink_status does not follow links, so even a dangling link counts as a taken name. Two
  // damaged copies within one second get the plain stamp and then the stamp with "-2".
  for (int n = 2; fs::exists(fs::symlink_status(name, error)); ++n)
    name = base.string() + '-' + std::to_string(n);
  return name;
}

void MoveAside(const fs::path& path, const char* what, const std::string& reason) {
  const fs::path aside = DamagedName(path);
  std::error_code error;
  fs::rename(path, aside, error);
  if (error) {
    kLog.Warning("%s '%s' is damaged (%s) and could not be moved aside to '%s' (%s); ignoring it", what,
                 path.c_str(), reason.c_str(), aside.c_str(), error.message().c_str());
  } else {
    kLog.Warning("%s '%s' is damaged (%s); moved it to '%s'", what, path.c_str(), reason.c_str(),
                 aside.c_str());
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
  // Noted before ReadCopy, which may rename the file away; afterwards a lost save could not be
  // told from a first start.
  const bool mainExisted = fs::exists(fs::symlink_status(file_, error));
  std::optional<Copy> copy = ReadCopy(file_, "save file");
  if (!copy) {
    copy = ReadCopy(BackupFile(), "last good copy");
    if (copy) {
      kLog.Warning("restored '%s' from its last good copy '%s'", file_.c_str(), BackupFile().c_str());
    } else if (mainExisted) {
      kLog.Warning("no last good copy of '%s'; starting with an empty save", file_.c_str());
    }
  }
  // Nothing is written here: after a restore the main file gets the recovered state only with the
  // next change.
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
  // Checked before the insert: a bad key left in the map would be part of every later encoding.
  CheckSaveKey(key);
  values_.insert_or_assign(key, std::move(value));
  Persist();
}

void SaveStore::Persist() {
  // Encoded before any file is touched, so a throw here leaves both files as they were.
  std::string bytes = EncodeSave(values_);
  // The backup is replaced first: a failure or crash after it leaves both files on the previous state.
  if (lastGoodBytes_) {
    try {
      writer_.Replace(BackupFile(), *lastGoodBytes_);
      backupFailing_ = false;
    } catch (const SaveWriteError& error) {
      // The backup only guards against a damaged file; the atomic write below keeps the file whole anyway.
      if (!backupFailing_)
        kLog.Warning("cannot keep the last good copy (%s); saving without it", error.what());
      backupFailing_ = true;
    }
  }
  writer_.Replace(file_, bytes);
  // Reached only when the main write succeeded. With A on disk, a failed change to B leaves A
  // here; the next change, C, then puts A in the backup and both changes in the main file.
  lastGoodBytes_ = std::move(bytes);
}

void SaveStore::KeepCopyAside(const std::string& reason) {
  // Writes the remembered bytes, not the map, which may hold changes that never reached the disk.
  // Without remembered bytes there is nothing to copy and the call only logs. A failed copy leaves
  // copyKept_ empty, so the next call tries again.
  if (!copyKept_ && lastGoodBytes_) {
    const fs::path aside = DamagedName(file_);
    try {
      writer_.Replace(aside, *lastGoodBytes_);
      copyKept_ = aside;
    } catch (const SaveWriteError& error) {
      kLog.Warning("'%s': %s; could not keep a copy (%s)", file_.c_str(), reason.c_str(), error.what());
      return;
    }
  }
  if (copyKept_)
    kLog.Warning("'%s': %s; the file as it was is kept as '%s'", file_.c_str(), reason.c_str(),
                 copyKept_->c_str());
  else
    kLog.Warning("'%s': %s", file_.c_str(), reason.c_str());
}

template <typename T>
const T& SaveStore::Load(const std::string& key) const {
  const char* wanted = SaveTypeName(SaveValue(std::in_place_type<T>));
  const auto entry = values_.find(key);
  if (entry == values_.end()) throw SaveKeyMissing(key, wanted);
  // No conversion: an int 1 asked for as a float throws. The reference points into the map, and
  // the public loads return a copy of what it refers to.
  if (const T* value = std::get_if<T>(&entry->second)) return *value;
  throw SaveTypeMismatch(key, SaveTypeName(entry->second), wanted);
}

}  // namespace engine
