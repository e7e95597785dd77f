#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace game {

// The random reward picker shown at the start of some levels: three slots filled by a weighted draw
// (a gun or a rope the player does not own, or the special power); its pick button runs a highlight
// over the slots that stops on a random one and grants that reward for this level only. The king on the
// 3D stage celebrates and the panel closes 3 s later. Sits on the picker panel.
class RandomGunManager : public engine::Component {
 public:
  static constexpr int kSlots = 3;
  // The idle pulses of the slot frames carry these animation ids, slot 0 to 2.
  static constexpr int kFramePulseId = 920;

  std::vector<engine::ui::SpritePtr> GunSprite;
  engine::ui::SpritePtr ChainSprite;
  engine::ui::SpritePtr ExpPowerSprite;
  std::vector<engine::Handle<engine::ui::Image>> RndItemImageUI;
  std::vector<engine::Handle<engine::ui::Image>> RndItemBorder;
  engine::ui::SpritePtr SelectedRndSprite;
  engine::Handle<engine::ui::Button> rndBtn;
  engine::Handle<engine::GameObject> exitBtn;
  engine::Handle<engine::GameObject> ShopPrnt;
  engine::Handle<engine::GameObject> KingGm;
  std::vector<int32_t> Guns;
  std::vector<int32_t> Chains;
  bool gunInItems = false;
  bool hasGun = false;
  bool hasChain = false;
  bool LockedGunAvailable = false;
  bool LockedChainAvailable = false;
  std::vector<std::string> WINNERS;
  int32_t RndIndex = 0;
  engine::Handle<engine::GameObject> LOGO;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  void OnPickRandomClick();
  void OnCloseClick();
  void WeightCalculation();
  void SetGun();
  void SetChain();
  static void ShuffleArray(std::vector<int32_t>& list);
  void DelayExitBtn();
  void Fire();

  // The gun or rope id each slot shows (-1 for the power), so that a winning slot grants what it shows.
  const std::array<int32_t, kSlots>& SlotItems() const { return slotItem_; }
  // The slot the last pick stopped on, -1 before a pick.
  int Winner() const { return rnd_; }

 private:
  engine::Routine PickRandomIE();
  engine::Routine DelayExit(float seconds);
  engine::Routine CloseAfter(float seconds);
  void ShowInSlot(int slot, const engine::ui::SpritePtr& sprite, engine::Color color, int32_t item);
  void Grant(int slot);

  std::array<int32_t, kSlots> slotItem_{-1, -1, -1};
  int rnd_ = -1;
};

}  // namespace game
