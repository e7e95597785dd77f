#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/VirtualCamera.h"

namespace game {

// The player's inventory and gun state: owned guns and ropes, the selected gun (which is also the index of
// the active player object under this one) and rope, and the gun's upgrade level with its rope force and
// fire delay. Read from the profile on the first frame; every change that must last is stored at once.
class PlayerManager : public engine::Component {
 public:
  using IntBoolMap = std::map<int32_t, bool>;

  // Inventory ids: guns 0 to 13 (also the index of the player object carrying the gun), ropes 0 to 7.
  static constexpr int32_t kGunCount = 14;
  static constexpr int32_t kRopeCount = 8;

  static constexpr int32_t kDefaultGunLevel = 1;
  static constexpr float kDefaultFireDelay = 0.56f;
  static constexpr float kDefaultGunPower = 30;
  // Each upgrade raises the power while it is at most the cap and lowers the fire delay while it is at
  // least the floor; the level counts the upgrades.
  static constexpr float kPowerStep = 2;
  static constexpr float kPowerCap = 90;
  static constexpr float kFireDelayStep = -0.01f;
  static constexpr float kFireDelayFloor = 0.4f;
  // What the upgrades can reach, so the highest values a profile can hold.
  static constexpr float kMaxGunPower = kPowerCap + kPowerStep;
  static constexpr float kMinFireDelay = kFireDelayFloor + kFireDelayStep;
  static constexpr int32_t kMaxGunLevel =
      kDefaultGunLevel + static_cast<int32_t>((kPowerCap - kDefaultGunPower) / kPowerStep) + 1;

  static PlayerManager* Instance;

  // One player object per gun id: the children of this object, in order.
  std::vector<engine::Handle<engine::GameObject>> Players;
  int32_t PlayerID = 0;
  // Follows and looks at the active player object.
  engine::Handle<engine::VirtualCamera> GamePlayCamera;
  IntBoolMap PlayerGuns;
  IntBoolMap PlayerProjectiles;
  int32_t ProjectileId = 0;
  int32_t PlayerGunLevel = 0;
  float PlayerGunFireDelay = 0;
  float PlayerGunPower = 0;

  void Awake() override;
  void Start() override { Init(); }

  void Init();
  engine::GameObject* GetPlayer() const;
  void AddMoreGun(int GunId);
  void AddMoreProjectile(int pID);
  // Selects the gun and stores the choice.
  void ChangePlayerGun(int GunID);
  // Selects the gun for this scene only.
  void JustSelectGun(int GunID);
  void UpgradeGun();
  bool HasThisGun(int gunID) const;
  void SelectRope(int pID, bool save);

 private:
  void SelectGun(int gunID, bool store);
  void ShowActivePlayer();
};

}  // namespace game
