#pragma once

#include <string>

#include "engine/haptics/HapticSystem.h"
#include "engine/save/DefaultSaveStore.h"
#include "game/feedback/AudioManager.h"
#include "game/flow/SaveOrLoadManager.h"
#include "game/progression/PlayerManager.h"
#include "tests/game/LevelFixture.h"

namespace testsupport {

// The start screen of the first test level, with its menus reached through the real buttons.
class MenuFixture : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    Open(1);
    Settle();
    Seconds(1.2);  // the fade-in has cleared
    engine::HapticSystem::Get().ClearRecord();
  }

  // The UI object at `path` under the canvas root.
  static engine::GameObject& At(const std::string& path) {
    engine::Transform* t = Ui().GetTransform().Find(path);
    if (!t) throw std::runtime_error("no UI object " + path);
    return t->GetGameObject();
  }
  static game::PlayerManager& Inventory() { return *game::PlayerManager::Instance; }

  // A press, then the button's dip (0.2 s, during which it takes no second press).
  void Click(const std::string& path) {
    Press(At(path));
    Seconds(0.25);
  }
  void OpenShop() {
    Press(*Ui().shopBtn);
    Seconds(0.35);  // the shop sets itself up 0.2 s after it opens
  }

  static int StoredInt(const char* tag) {
    const std::string key = game::SaveOrLoadManager::Key(tag);
    return engine::DefaultSaveStore().HasKey(key) ? engine::DefaultSaveStore().LoadInt(key) : -1;
  }
  static int Haptics(engine::HapticType type) {
    int n = 0;
    for (const engine::HapticEvent& e : engine::HapticSystem::Get().Played()) n += e.type == type;
    return n;
  }
  static engine::AudioClipPtr LastClip() { return game::AudioManager::instance->audioSource->Clip(); }
  static engine::AudioClipPtr Clip(int id) { return game::AudioManager::instance->GetAudio(id); }
  static bool Blocked() { return Ui().BlockPanelStatus(); }
};

}  // namespace testsupport
