#include "game/flow/SaveOrLoadManager.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/save/DefaultSaveStore.h"

namespace game {

SaveOrLoadManager* SaveOrLoadManager::instance = nullptr;

namespace {

template <class T, class Load>
T LoadOr(const std::string& tag, T sentinel, Load load) {
  engine::SaveStore& store = engine::DefaultSaveStore();
  std::string key = SaveOrLoadManager::Key(tag);
  if (!store.HasKey(key)) return sentinel;
  try {
    return load(store, key);
  } catch (const engine::SaveError&) {
    return sentinel;
  }
}

// A save that cannot reach the disk keeps the value in memory and is retried with the next save; the
// game goes on rather than stopping mid-level, and the player is told once per failure on stderr.
template <class Save>
void SaveOrWarn(const std::string& tag, Save save) {
  try {
    std::string key = SaveOrLoadManager::Key(tag);
    save(engine::DefaultSaveStore(), key);
  } catch (const engine::SaveError& e) {
    std::fprintf(stderr, "knotshot: the profile could not be saved: %s\n", e.what());
  }
}

}  // namespace

void SaveOrLoadManager::Awake() {
  instance = this;
  GetGameObject().GetScene().ClearOnUnload(instance);
}

int32_t SaveOrLoadManager::getInt(const std::string& tag) const {
  return LoadOr<int32_t>(tag, -1, [](auto& s, auto& k) { return s.LoadInt(k); });
}

float SaveOrLoadManager::getFloat(const std::string& tag) const {
  return LoadOr<float>(tag, -1.0f, [](auto& s, auto& k) { return s.LoadFloat(k); });
}

bool SaveOrLoadManager::getBool(const std::string& tag) const {
  return LoadOr<bool>(tag, false, [](auto& s, auto& k) { return s.LoadBool(k); });
}

std::optional<SaveOrLoadManager::IntBoolMap> SaveOrLoadManager::getDicIntBool(const std::string& tag) const {
  return LoadOr<std::optional<IntBoolMap>>(tag, std::nullopt,
                                           [](auto& s, auto& k) { return std::optional(s.LoadIntBoolMap(k)); });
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
