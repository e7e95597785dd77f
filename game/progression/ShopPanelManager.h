#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"

namespace game {

// One shop tab (guns or ropes): its list of item buttons with their lock marks, the selection of owned
// items, and the unlock button, which takes the tab's price and then unlocks one locked item drawn at
// random, after a quick run over the other locked items. Sits on the tab's panel.
class ShopPanelManager : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::GameObject>;

  static constexpr int kGunBreathId = 205;
  static constexpr int kRopeBreathId = 206;
  static constexpr int kUnlockClip = 23;
  static constexpr int kNotEnoughClip = 25;
  static constexpr int kSelectClip = 28;
  static constexpr int kLockedClip = 29;
  static constexpr int kAllOwnedClip = 30;
  static constexpr int kTickClip = 33;
  static constexpr int kNotEnoughHaptic = 1;
  static constexpr int kUnlockHaptic = 2;

  bool GunPanel = false;
  int32_t CoinNeed = 0;
  ObjectRef ContentGM;
  std::vector<engine::Handle<engine::ui::Button>> PanelItems;
  ObjectRef NotEoughCoinGM;
  ObjectRef unlockBtn;
  std::vector<ObjectRef> LockGm;
  std::vector<int32_t> LockID;
  bool firstTime = true;
  // Shown over the unlock button once every item of the tab is owned; the button still answers.
  ObjectRef soldOutMark;

  void Start() override { Init(); }
  void OnEnable() override;

  void Init();
  void OnUnlockBtnClick();
  void OnGunItemClick(int GunID);
  void OnProjecctileItemClick(int pID);
  void Shuffle();
  // The item's lock mark shows: it is not owned yet.
  bool Locked(int item) const;

 private:
  engine::Routine startAnimDelay(bool gunPanel);
  engine::Routine UnlockRandomItem(bool Gun);
  engine::Routine delayBlockUi();
  bool Owned(int item) const;
  // Lock marks from ownership; owned items breathe (animation id by tab).
  void Relock(bool gunPanel);
  void ShowSoldOut();
  bool AnyLocked() const;
  void Breathe(engine::GameObject& item, float scale, int id, bool linear);
  void FlashGreen(engine::GameObject& item, float duration);
};

}  // namespace game
