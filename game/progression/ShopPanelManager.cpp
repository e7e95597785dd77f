/*
 * Drives one shop tab's item list, guns or ropes by GunPanel, including the paid random unlock.
 * Init collects the item buttons, whose index serves as the item id, and must run before the other
 * methods are of use; OnEnable replays the entrance on later openings. A click on an open item
 * goes to ShopManager, while the unlock button takes the coins and starts UnlockRandomItem.
 * Whether an item is locked is read from its lock mark, which is hidden once the item is owned.
 */
#include "game/progression/ShopPanelManager.h"

#include "engine/core/Random.h"
#include "engine/core/tween/ObjectTweens.h"
#include "engine/ui/Graphic.h"
#include "game/flow/UiManager.h"
#include "game/flow/UiPaths.h"
#include "game/progression/MenuFeedback.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ShopManager.h"

namespace game {

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Tween;
namespace Tweens = engine::Tweens;

namespace {

constexpr float kAppearWait = 0.1f;
// Longer than the slowest 0.2 s entrance, so Relock reads the items at full scale.
constexpr float kRelockWait = 0.4f;
constexpr float kBreath = 0.05f;
constexpr float kBreathTime = 1;
constexpr float kFlash = 0.08f;
constexpr float kTickDip = 0.2f;
constexpr float kTickTime = 0.15f;
constexpr float kFlipTime = 0.2f;
constexpr float kWinnerFlash = 0.1f;
// Covers the reveal: a flip of 2 * 0.2 s and a flash of 2 * 0.1 s make 0.6 s.
constexpr float kRevealWait = 0.6f;
constexpr float kAllOwnedWait = 0.17f;
constexpr float kNudge = 0.8f;
constexpr float kNudgeTime = 0.1f;
const engine::Color kNotEnough = engine::Color::FromHex(0xff3b3b);
const engine::Color kGreen = engine::Color::FromHex(0x4cd964);

void Block(bool status) {
  if (UiManager::instance) UiManager::instance->BlockUiPanel(status);
}

GameObject* LockMark(const engine::ui::Button* item) {
  GameObject* picture = engine::ChildOf(item ? &item->GetGameObject() : nullptr, UiPaths::kItemPicture);
  return engine::ChildOf(picture, UiPaths::kPictureLockMark);
}

}  // namespace

using engine::ChildOf;
using MenuFeedback::Flash;
using MenuFeedback::Vibrate;

void ShopPanelManager::Init() {
  unlockBtn = ChildOf(&GetGameObject(), UiPaths::kTabUnlockButton);
  PanelItems.clear();
  // Inactive children and those without a button are skipped and take no id.
  if (GameObject* content = ContentGM.Get())
    for (engine::Transform* child : content->GetTransform().Children())
      if (auto* button = child->GetGameObject().GetComponent<engine::ui::Button>();
          button && child->GetGameObject().ActiveSelf())
        PanelItems.emplace_back(button);
  LockGm.assign(PanelItems.size(), {});
  LockID.assign(PanelItems.size(), 0);
  for (auto& item : PanelItems) item->GetTransform().SetLocalScale(engine::Vec3::Zero());
  for (size_t i = 0; i < PanelItems.size(); ++i) {
    LockID[i] = static_cast<int32_t>(i);
    LockGm[i] = LockMark(PanelItems[i].Get());
    if (Owned(static_cast<int>(i)) && LockGm[i]) LockGm[i]->SetActive(false);
  }
  for (size_t i = 0; i < PanelItems.size(); ++i)
    PanelItems[i]->OnClick().AddListener(
        [self = engine::Handle<ShopPanelManager>(this), id = static_cast<int>(i)] {
          if (!self) return;
          if (self->GunPanel)
            self->OnGunItemClick(id);
          else
            self->OnProjecctileItemClick(id);
        });
  // Selecting the current rope again colours the preview to match it.
  if (!GunPanel && ShopManager::Instance && PlayerManager::Instance)
    ShopManager::Instance->SelectProjectile(PlayerManager::Instance->ProjectileId);
  StartRoutine(startAnimDelay(GunPanel));
  firstTime = false;
}

void ShopPanelManager::OnEnable() {
  // Until Init has run there are no items to animate, and Init starts the first entrance itself.
  if (firstTime) return;
  // Both ids are killed because the unlock reveal uses kGunBreathId for ropes too. A surviving
  // endless breath would overwrite the zero scale set next.
  Tweens::Kill(kGunBreathId);
  Tweens::Kill(kRopeBreathId);
  for (auto& item : PanelItems)
    if (item) item->GetTransform().SetLocalScale(engine::Vec3::Zero());
  StartRoutine(startAnimDelay(GunPanel));
}

bool ShopPanelManager::Owned(int item) const {
  const PlayerManager* inventory = PlayerManager::Instance;
  if (!inventory) return false;
  const PlayerManager::IntBoolMap& owned = GunPanel ? inventory->PlayerGuns : inventory->PlayerProjectiles;
  // An entry stored as false counts as not owned, as does an id with no entry.
  auto it = owned.find(item);
  return it != owned.end() && it->second;
}

// An item without a lock mark counts as open.
bool ShopPanelManager::Locked(int item) const {
  const GameObject* mark = LockGm.at(static_cast<size_t>(item)).Get();
  return mark && mark->ActiveSelf();
}

void ShopPanelManager::Breathe(GameObject& item, float scale, int id, bool linear) {
  auto breath = Tweens::Scale(item.GetTransform(), scale, kBreathTime);
  if (linear) breath->SetEase(Ease::Linear);
  breath->SetLoops(Tween::kEndless, LoopType::Yoyo)->SetId(id);
}

engine::Routine ShopPanelManager::startAnimDelay(bool gunPanel) {
  co_await engine::WaitForSeconds(kAppearWait);
  engine::Random& random = engine::Random::Global();
  for (auto& item : PanelItems)
    if (item) Tweens::Scale(item->GetTransform(), 1, random.Range(0.1f, 0.2f))->SetEase(Ease::Linear);
  co_await engine::WaitForSeconds(kRelockWait);
  Relock(gunPanel);
}

void ShopPanelManager::Relock(bool gunPanel) {
  for (size_t i = 0; i < PanelItems.size(); ++i) {
    // Puts LockID back in id order after a shuffle.
    LockID[i] = static_cast<int32_t>(i);
    LockGm[i] = LockMark(PanelItems[i].Get());
    if (!Owned(static_cast<int>(i)) || !PanelItems[i]) continue;
    if (LockGm[i]) LockGm[i]->SetActive(false);
    // At a full scale of 1 the breath runs between 1 and 0.95.
    const float scale = PanelItems[0]->GetTransform().LocalScale().y - kBreath;
    Breathe(PanelItems[i]->GetGameObject(), scale, gunPanel ? kGunBreathId : kRopeBreathId, true);
  }
  ShowSoldOut();
}

void ShopPanelManager::ShowSoldOut() {
  if (GameObject* mark = soldOutMark.Get()) mark->SetActive(!AnyLocked());
}

bool ShopPanelManager::AnyLocked() const {
  for (size_t i = 0; i < PanelItems.size(); ++i)
    if (Locked(static_cast<int>(i))) return true;
  return false;
}

void ShopPanelManager::OnUnlockBtnClick() {
  // Every way out must release this block: at once when coins are short, after 0.17 s when nothing
  // is locked, and otherwise at the end of UnlockRandomItem.
  Block(true);
  const bool anyLocked = AnyLocked();
  UiManager* ui = UiManager::instance;
  ShopManager* shop = ShopManager::Instance;
  engine::ui::Text* coinText = shop ? shop->CoinText.Get() : nullptr;
  // Tested before the coins, so a fully unlocked list costs nothing.
  if (!anyLocked) {
    for (auto& item : PanelItems)
      if (auto* image = item ? item->GetGameObject().GetComponent<engine::ui::Graphic>() : nullptr)
        Flash(*image, kGreen, kFlash);
    MenuFeedback::PlayClip(kAllOwnedClip);
    StartRoutine(delayBlockUi());
    return;
  }
  // Having exactly CoinNeed is enough.
  if (!ui || ui->coin < CoinNeed) {
    Vibrate(kNotEnoughHaptic);
    MenuFeedback::PlayClip(kNotEnoughClip);
    if (coinText) Flash(*coinText, kNotEnough, kFlash);
    Block(false);
    if (GameObject* notice = NotEoughCoinGM.Get()) notice->SetActive(true);
    return;
  }
  // The price is taken before the routine starts, with a locked item already known to exist, so
  // the draw finds a winner.
  ui->coin -= CoinNeed;
  if (coinText) coinText->SetText(std::to_string(ui->coin));
  ui->SetCoin();
  StartRoutine(UnlockRandomItem(GunPanel));
}

engine::Routine ShopPanelManager::UnlockRandomItem(bool Gun) {
  Shuffle();
  int winner = -1;
  const float ySize = PanelItems[0]->GetTransform().LocalScale().y;
  // The first locked id in shuffled order wins without a sign; the other locked ones just tick for
  // show. With LockID 3, 1, 4, 0, 2 and items 1, 2 and 4 locked, item 1 wins while 4 and 2 tick. A
  // lone locked item wins without a tick.
  for (size_t p = 0; p < LockID.size(); ++p) {
    const int k = LockID[p];
    if (!Locked(k)) continue;
    if (winner < 0) {
      winner = k;
      continue;
    }
    if (engine::ui::Button* item = PanelItems[static_cast<size_t>(k)].Get())
      Tweens::Scale(item->GetTransform(), ySize - kTickDip, kTickTime)
          ->SetLoops(2, LoopType::Yoyo)
          ->SetEase(Ease::InOutElastic);
    MenuFeedback::PlayClip(kTickClip);
    co_await engine::WaitForSeconds(engine::Random::Global().Range(0.1f, 0.16f));
  }
  ShopManager* shop = ShopManager::Instance;
  PlayerManager* inventory = PlayerManager::Instance;
  // The winner is selected as well as added, so it needs no further click.
  if (Gun) {
    if (shop) shop->SelectGun(winner);
    if (inventory) inventory->AddMoreGun(winner);
  } else {
    if (shop) shop->SelectProjectile(winner);
    if (inventory) inventory->AddMoreProjectile(winner);
  }
  MenuFeedback::PlayClip(kUnlockClip);
  // Must come before ShowSoldOut below, which looks for marks that are still active.
  if (GameObject* mark = LockGm[static_cast<size_t>(winner)].Get()) mark->SetActive(false);
  engine::ui::Button* item = PanelItems[static_cast<size_t>(winner)].Get();
  if (item) {
    // Appended steps play one after the other, and two Yoyo loops bring rotation and colour back
    // to where they began.
    auto reveal = Tweens::Sequence();
    reveal->Append(Tweens::LocalRotate(item->GetTransform(), engine::Vec3{0, 0, 180}, kFlipTime)
                       ->SetLoops(2, LoopType::Yoyo));
    if (auto* image = item->GetGameObject().GetComponent<engine::ui::Graphic>()) {
      engine::Handle<engine::ui::Graphic> h(image);
      reveal->Append(Tweens::ToOn(
                         item->GetGameObject(), [h] { return h->GetColor(); },
                         [h](engine::Color c) { h->SetColor(c); }, kGreen, kWinnerFlash)
                         ->SetLoops(2, LoopType::Yoyo));
    }
  }
  co_await engine::WaitForSeconds(kRevealWait);
  // Looked up again because the item may have been destroyed during the wait.
  if ((item = PanelItems[static_cast<size_t>(winner)].Get()))
    Breathe(item->GetGameObject(), ySize - kBreath, kGunBreathId, false);
  Vibrate(kUnlockHaptic);
  Block(false);
  ShowSoldOut();
}

engine::Routine ShopPanelManager::delayBlockUi() {
  co_await engine::WaitForSeconds(kAllOwnedWait);
  Block(false);
}

// Permutes LockID alone; PanelItems and LockGm keep their order, so the ids still index them.
void ShopPanelManager::Shuffle() {
  engine::Random& random = engine::Random::Global();
  for (int n = static_cast<int>(LockID.size()) - 1; n >= 1; --n)
    std::swap(LockID[static_cast<size_t>(random.Range(0, n))], LockID[static_cast<size_t>(n)]);
}

void ShopPanelManager::OnGunItemClick(int GunID) {
  if (Locked(GunID)) {
    MenuFeedback::PlayClip(kLockedClip);
    // The nudge points the player to the button that can open a locked item.
    if (GameObject* unlock = unlockBtn.Get())
      Tweens::Scale(unlock->GetTransform(), kNudge, kNudgeTime)
          ->SetLoops(2, LoopType::Yoyo)
          ->SetEase(Ease::InOutElastic);
    return;
  }
  MenuFeedback::PlayClip(kSelectClip);
  if (ShopManager::Instance) ShopManager::Instance->SelectGun(GunID);
}

void ShopPanelManager::OnProjecctileItemClick(int pID) {
  if (Locked(pID)) {
    MenuFeedback::PlayClip(kLockedClip);
    return;
  }
  MenuFeedback::PlayClip(kSelectClip);
  if (ShopManager::Instance) ShopManager::Instance->SelectProjectile(pID);
}

}  // namespace game
