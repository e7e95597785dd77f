#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/save/AtomicFileWriter.h"
#include "engine/save/SaveCodec.h"
#include "engine/save/SaveError.h"

namespace engine {

// Typed key-value store kept in one JSON file, loaded at construction and written whole on every change.
//
// Each change replaces the file atomically, and the state it replaces becomes the last good copy
// (`<file>.bak`). A change that cannot be written throws SaveWriteError: the file keeps its previous state,
// while the store keeps the new value in memory and writes it with the next change that succeeds. A last
// good copy that cannot be written is reported in the log and does not stop the change itself.
//
// A file that cannot be read or is not a valid save (also anything but a regular file of at most
// kMaxFileBytes: a directory, a FIFO, a device) is renamed to `<file>.damaged-<UTC time>` (never deleted),
// with a warning in the log; the store then starts from the last good copy, or empty without one.
//
// One store per file, used from one thread at a time.
class SaveStore {
 public:
  // Far above any real save (a profile is a few hundred bytes), low enough that a wrong file cannot fill
  // the memory.
  static constexpr size_t kMaxFileBytes = size_t{64} << 20;

  explicit SaveStore(std::filesystem::path file);
  // For tests that make writing fail or the process die part-way through the file.
  SaveStore(std::filesystem::path file, AtomicFileWriter::WriteFunction write);

  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  bool HasKey(const std::string& key) const;

  // Each throws SaveWriteError when the file cannot be written, and SaveError (keeping nothing) for a key
  // that is not valid UTF-8.
  void SaveInt(const std::string& key, int32_t value);
  void SaveFloat(const std::string& key, float value);
  void SaveBool(const std::string& key, bool value);
  void SaveIntBoolMap(const std::string& key, const std::map<int32_t, bool>& value);

  // Each throws SaveKeyMissing for a key not in the store and SaveTypeMismatch for a key saved with
  // another type. Floats come back bit for bit, except that every NaN comes back as the quiet NaN.
  int32_t LoadInt(const std::string& key) const;
  float LoadFloat(const std::string& key) const;
  bool LoadBool(const std::string& key) const;
  std::map<int32_t, bool> LoadIntBoolMap(const std::string& key) const;
  // The value of a key whatever its type; nothing for a key not in the store.
  std::optional<SaveValue> Find(const std::string& key) const;
  // Saves a value of any of the types, as the typed saves do.
  void Save(const std::string& key, SaveValue value);

  // Both write the file like a save; deleting a key the store does not hold changes nothing.
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // For a value the caller cannot use and is about to replace: keeps a copy of the file as it is on disk
  // beside it (`<file>.damaged-<UTC time>`, once per store: later calls only report) and says in the log
  // why, so that nothing the player earned is lost without a trace.
  void KeepCopyAside(const std::string& reason);

  const std::filesystem::path& File() const { return file_; }
  std::filesystem::path BackupFile() const;

 private:
  void Persist();
  template <typename T>
  const T& Load(const std::string& key) const;

  std::filesystem::path file_;
  AtomicFileWriter writer_;
  SaveValues values_;
  // The bytes of the newest state known to be good on disk: what the next change turns into the backup.
  std::optional<std::string> lastGoodBytes_;
  bool backupFailing_ = false;  // reported once until a backup write succeeds again
  std::optional<std::filesystem::path> copyKept_;
};

}  // namespace engine
