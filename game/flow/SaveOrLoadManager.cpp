#include "game/flow/SaveOrLoadManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/save/DefaultSaveStore.h"
#include "game/flow/ProfileRules.h"

namespace game {

SaveOrLoadManager* SaveOrLoadManager::instance = nullptr;

namespace {

constexpr engine::Log kLog("SaveOrLoadManager");

// The stored value of a property, as the profile's rules let the game use it. A value they refuse is
// reported with a copy of the profile kept aside, then replaced by what is left of it (or removed), so
// that the next start reads the default without a word and the player's earlier file stays on disk.
std::optional<engine::SaveValue> Usable(const std::string& tag) {
  engine::SaveStore& store = engine::DefaultSaveStore();
  const std::string key = SaveOrLoadManager::Key(tag);
  std::optional<engine::SaveValue> stored = store.Find(key);
  if (!stored) return std::nullopt;
  ProfileRules::Verdict verdict = ProfileRules::Check(tag, *stored);
  if (verdict.problem.empty()) return stored;
  store.KeepCopyAside("the profile's " + verdict.problem + "; the game uses " +
                      (verdict.usable ? "what is left" : "the default"));
  try {
    if (verdict.usable) {
      store.Save(key, *verdict.usable);
    } else {
      store.DeleteKey(key);
    }
  } catch (const engine::SaveError& e) {
    kLog.Error("the profile could not be saved: %s", e.what());
  }
  return verdict.usable;
}

// A missing value, one of another type and one the rules refuse all read as the sentinel.
template <class T>
T LoadOr(const std::string& tag, T sentinel) {
  const std::optional<engine::SaveValue> value = Usable(tag);
  const T* typed = value ? std::get_if<T>(&*value) : nullptr;
  return typed ? *typed : sentinel;
}

// A save that cannot reach the disk keeps the value in memory and is retried with the next save; the
// game goes on rather than stopping mid-level, and the player is told once per failure in the log.
template <class Save>
void SaveOrWarn(const std::string& tag, Save save) {
  try {
    std::string key = SaveOrLoadManager::Key(tag);
    save(engine::DefaultSaveStore(), key);
  } catch (const engine::SaveError& e) {
    kLog.Error("the profile could not be saved: %s", e.what());
  }
}

}  // namespace

void SaveOrLoadManager::Awake() {
  instance = this;
  GetGameObject().GetScene().ClearOnUnload(instance);
}

int32_t SaveOrLoadManager::getInt(const std::string& tag) const {
  return LoadOr<int32_t>(tag, -1);
}

float SaveOrLoadManager::getFloat(const std::string& tag) const {
  return LoadOr<float>(tag, -1.0f);
}

bool SaveOrLoadManager::getBool(const std::string& tag) const {
  return LoadOr<bool>(tag, false);
}

std::optional<SaveOrLoadManager::IntBoolMap> SaveOrLoadManager::getDicIntBool(const std::string& tag) const {
  const std::optional<engine::SaveValue> value = Usable(tag);
  const IntBoolMap* map = value ? std::get_if<IntBoolMap>(&*value) : nullptr;
  return map ? std::optional(*map) : std::nullopt;
}

void SaveOrLoadManager::setInt(int32_t value, const std::string& tag) {
  SaveOrWarn(tag, [&](auto& s, auto& k) { s.SaveInt(k, value); });
}

void SaveOrLoadManager::setFloat(float value, const std::string& tag) {
  SaveOrWarn(tag, [&](auto& s, auto& k) { s.SaveFloat(k, value); });
}

void SaveOrLoadManager::setBool(bool value, const std::string& tag) {
  SaveOrWarn(tag, [&](auto& s, auto& k) { s.SaveBool(k, value); });
}

void SaveOrLoadManager::setDicIntBool(const IntBoolMap& value, const std::string& tag) {
  SaveOrWarn(tag, [&](auto& s, auto& k) { s.SaveIntBoolMap(k, value); });
}

}  // namespace game
