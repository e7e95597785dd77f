/*
 * Runs the shop screen and links item clicks to the player's inventory. Awake finds the preview
 * stage, which OnEnable needs, and Init, 0.2 s after Start, wires the tabs and collects the
 * preview objects. SelectGun and SelectProjectile pass a choice to PlayerManager, update the 3D
 * preview and scroll the list. Enabling and disabling the panel switches the shop camera and the
 * stage with it.
 */
#include "game/progression/ShopManager.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/tween/ObjectTweens.h"
#include "engine/input/Input.h"
#include "engine/render/ChainRenderer.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "game/flow/GameManager.h"
#include "game/flow/UiManager.h"
#include "game/progression/MenuFeedback.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/RopeShop3DAnimateController.h"
#include "game/progression/StagePaths.h"
#include "game/services/KX_AnalyticsEvents.h"

namespace game {

using engine::GameObject;
namespace Tweens = engine::Tweens;

ShopManager* ShopManager::Instance = nullptr;

namespace {

constexpr float kInitDelay = 0.2f;

void SetActive(const ShopManager::ObjectRef& ref, bool active) {
  if (GameObject* o = ref.Get()) o->SetActive(active);
}

// Tweens the colour of a shared material: every renderer holding it changes with it.
void TweenSharedColor(const GameObject* object, engine::Color color, float duration) {
  engine::Renderer* renderer = object ? object->GetComponent<engine::Renderer>() : nullptr;
  // Each lambda holds the shared_ptr, so the material lives as long as the tween.
  std::shared_ptr<engine::Material> material = renderer ? renderer->SharedMaterial() : nullptr;
  if (!material) return;
  Tweens::ToOn(
      *object, [material] { return material->GetColor(); },
      [material](engine::Color c) { material->SetColor(c); }, color, duration);
}

}  // namespace

using engine::ChildOf;

void ShopManager::Awake() {
  Instance = this;
  // Keeps the static pointer from outliving the scene.
  GetGameObject().GetScene().ClearOnUnload(Instance);
  Shop3dItemsPrnt = ChildOf(GameObject::Find("Shop3DItems"), StagePaths::kShopPreview);
}

void ShopManager::Start() {
  StartRoutine(DelayInit());
}

engine::Routine ShopManager::DelayInit() {
  co_await engine::WaitForSeconds(kInitDelay);
  Init();
}

void ShopManager::Init() {
  if (CoinText && UiManager::instance) CoinText->SetText(std::to_string(UiManager::instance->coin));
  // Each listener holds a handle, so a click after the shop is destroyed does nothing. Init must
  // run only once, as a second run would add the listeners again and handle each click twice.
  auto bind = [this](size_t tab, void (ShopManager::*handler)()) {
    if (engine::ui::Button* button = _shopTabButtons[tab].Get())
      button->OnClick().AddListener([self = engine::Handle<ShopManager>(this), handler] {
        if (self) (self.Get()->*handler)();
      });
  };
  bind(0, &ShopManager::OnGunPanelClick);
  bind(1, &ShopManager::OnRopeBtnClick);

  ShopGun3DPrnt = ChildOf(Shop3dItemsPrnt.Get(), StagePaths::kGunPreviews);
  // A preview's place in this list is its gun id, so the children must stand in gun id order.
  ShopGun3D.clear();
  if (GameObject* guns = ShopGun3DPrnt.Get())
    for (engine::Transform* child : guns->GetTransform().Children())
      ShopGun3D.emplace_back(&child->GetGameObject());
  ShopRope3DPrnt = ChildOf(Shop3dItemsPrnt.Get(), StagePaths::kRopePreviewParent);
  ShopRope3D = ChildOf(ShopRope3DPrnt.Get(), StagePaths::kRopePreview);
  ShowPreviews();
  // From now on OnEnable may refresh the previews; before this the lists are empty.
  FirstTime = false;
}

void ShopManager::ShowPreviews() {
  Clear3DGun();
  SetActive(ShopRope3D, true);
  const PlayerManager* inventory = PlayerManager::Instance;
  // A negative PlayerID turns into a huge size_t and fails the same bound check.
  if (inventory && static_cast<size_t>(inventory->PlayerID) < ShopGun3D.size())
    SetActive(ShopGun3D[static_cast<size_t>(inventory->PlayerID)], true);
}

void ShopManager::OnEnable() {
  if (UiManager::instance) UiManager::instance->ToggleShopCam(true);
  SetActive(Shop3dItemsPrnt, true);
  if (!FirstTime) ShowPreviews();
}

void ShopManager::OnDisable() {
  if (UiManager::instance) UiManager::instance->ToggleShopCam(false);
  SetActive(Shop3dItemsPrnt, false);
}

void ShopManager::Update() {
  if (engine::Input::BackKeyDown()) OnBackBtnClick();
}

// Hiding the panel runs OnDisable, which switches the shop camera off.
void ShopManager::OnBackBtnClick() {
  if (UiManager::instance) UiManager::instance->CheckCoinShop();
  GetGameObject().SetActive(false);
}

void ShopManager::OnGunPanelClick() {
  MenuFeedback::PlayClip(kTabClip);
  SelectTabSprite(0);
}

void ShopManager::OnRopeBtnClick() {
  MenuFeedback::PlayClip(kTabClip);
  SelectTabSprite(1);
}

// tabID must be 0 or 1, as it indexes two-element arrays unchecked. Both tabs are first reset to
// colour 0 with their panels hidden, then the chosen one gets colour 1 and its panel.
void ShopManager::SelectTabSprite(int tabID) {
  const size_t tab = static_cast<size_t>(tabID);
  auto tint = [this](size_t button, size_t colour) {
    engine::ui::Button* b = _shopTabButtons[button].Get();
    auto* image = b ? b->GetGameObject().GetComponent<engine::ui::Image>() : nullptr;
    if (image && colour < btnColor.size()) image->SetColor(btnColor[colour]);
  };
  for (size_t i = 0; i < _shopTabButtons.size(); ++i) {
    tint(i, 0);
    SetActive(_panels[i], false);
  }
  SetActive(_panels[tab], true);
  tint(tab, 1);
  SetActive(ShopRope3DPrnt, tabID == 1);
  SetActive(ShopGun3DPrnt, tabID != 1);
}

void ShopManager::Clear3DGun() {
  for (const ObjectRef& gun : ShopGun3D) SetActive(gun, false);
}

void ShopManager::SelectGun(int GunID) {
  Clear3DGun();
  PlayerManager* inventory = PlayerManager::Instance;
  if (inventory) inventory->ChangePlayerGun(GunID);
  // PlayerID is read after ChangePlayerGun, so the preview follows what the inventory holds rather
  // than the requested id.
  if (inventory && static_cast<size_t>(inventory->PlayerID) < ShopGun3D.size())
    SetActive(ShopGun3D[static_cast<size_t>(inventory->PlayerID)], true);
  ScrollTo(0, GunID);
}

void ShopManager::SelectProjectile(int pID) {
  SetActive(ShopRope3D, true);
  const GameManager* game = GameManager::instance;
  if (game && static_cast<size_t>(pID) < game->AllColor.size()) {
    const engine::Color color = game->AllColor[static_cast<size_t>(pID)];
    GameObject* rope = ChildOf(ShopRope3D.Get(), StagePaths::kPreviewRope);
    // The materials are shared, so tinting the two link templates recolours every link that uses
    // them.
    if (auto* chain = rope ? rope->GetComponent<engine::ChainRenderer>() : nullptr)
      for (int k = 0; k < 2; ++k) TweenSharedColor(chain->LinkTemplate(k), color, kColorTime);
    TweenSharedColor(ChildOf(ShopRope3D.Get(), StagePaths::kPreviewKnot), color, kColorTime);
  }
  // Passing true stores the choice; RandomGunManager passes false for a rope that lasts one level.
  if (PlayerManager* inventory = PlayerManager::Instance) inventory->SelectRope(pID, true);
  ScrollTo(1, pID);
}

void ShopManager::ScrollTo(int tab, int item) {
  engine::ui::ScrollView* scroll = scrollRect[static_cast<size_t>(tab)].Get();
  if (!scroll) return;
  engine::Handle<engine::ui::ScrollView> h(scroll);
  Tweens::ToOn(
      scroll->GetGameObject(), [h] { return h->VerticalNormalizedPosition(); },
      [h](float v) { h->SetVerticalNormalizedPosition(v); }, GetAutoScrollValue(item), kScrollTime)
      ->SetEase(engine::Ease::Linear);
}

float ShopManager::GetAutoScrollValue(int vl) {
  // Fixed steps rather than a computed position: item 7 gives 0.6, item 9 gives 0.12 and item 13
  // gives 0. Rope ids end at 7, so the rope list uses just 1 and 0.6.
  if (vl <= 5) return 1;
  if (vl <= 8) return 0.6f;
  if (vl <= 10) return 0.12f;
  return 0;
}

void ShopManager::ItemRotate() {
  const PlayerManager* inventory = PlayerManager::Instance;
  if (!inventory || static_cast<size_t>(inventory->PlayerID) >= ShopGun3D.size()) return;
  GameObject* gun = ShopGun3D[static_cast<size_t>(inventory->PlayerID)].Get();
  if (!gun) return;
  const float h = engine::Input::GetAxis("Mouse X");
  // A mouse axis of 0.5 in a 0.02 s frame turns the gun by -0.5 * 0.02 * 800 = -8 about y.
  gun->GetTransform().Rotate({0, -h * engine::Time::DeltaTime() * kRotateSpeed, 0});
}

void ShopManager::OnRopeDrag() {
  // Only tweens with the centre id pause, until OnRopeDrop plays them again; pieces under kBobId
  // keep bobbing.
  Tweens::Pause(RopeShop3DAnimateController::kCenterBobId);
}

void ShopManager::OnRopeDrop() {
  Tweens::Play(RopeShop3DAnimateController::kCenterBobId);
}

void ShopManager::OnFreeCoinBtnClick() {
  // A blocked panel swallows the click before it is counted or rewarded.
  if (UiManager::instance && UiManager::instance->BlockPanelStatus()) return;
  KX_AnalyticsEvents::ClickOnVideo();
  OnFreeCoinFinishAd();
}

void ShopManager::OnFreeCoinFinishAd() {
  if (UiManager::instance) UiManager::instance->CoinCollecct(true);
}

}  // namespace game
