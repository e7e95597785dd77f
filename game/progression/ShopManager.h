#pragma once

#include <array>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace game {

// The shop screen: the coin counter, the two tabs (guns, ropes), the 3D preview of the selected gun or rope
// on the stage "Shop3DItems" seen through the shop camera behind the panel, the lists scrolling to the
// selected item, and the free-coin button. Sits on the shop panel.
class ShopManager : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::GameObject>;

  static ShopManager* Instance;
  static constexpr int kTabClip = 26;
  static constexpr float kRotateSpeed = 800;
  static constexpr float kScrollTime = 0.5f;
  static constexpr float kColorTime = 0.5f;

  engine::Handle<engine::ui::Text> CoinText;
  std::array<engine::Handle<engine::ui::Button>, 2> _shopTabButtons;
  std::array<ObjectRef, 2> _panels;
  std::vector<engine::Color> btnColor;
  ObjectRef Shop3dItemsPrnt;
  ObjectRef ShopGun3DPrnt;
  ObjectRef ShopRope3DPrnt;
  std::vector<ObjectRef> ShopGun3D;
  ObjectRef ShopRope3D;
  bool FirstTime = true;
  std::array<engine::Handle<engine::ui::ScrollView>, 2> scrollRect;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Init();
  void OnBackBtnClick();
  void OnGunPanelClick();
  void OnRopeBtnClick();
  void SelectTabSprite(int tabID);
  void Clear3DGun();
  void SelectGun(int GunID);
  void SelectProjectile(int pID);
  static float GetAutoScrollValue(int vl);
  void ItemRotate();
  void OnRopeDrag();
  void OnRopeDrop();
  void OnFreeCoinBtnClick();
  void OnFreeCoinFinishAd();

 private:
  engine::Routine DelayInit();
  void ShowPreviews();
  void ScrollTo(int tab, int item);
};

}  // namespace game
