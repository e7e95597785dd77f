/*
 * Fills three reward slots by weighted draws, spins to a random one of them and applies it. Awake
 * lists the guns and ropes missing from the inventory, and Start draws from those lists, so Awake
 * must run first. Each draw appends a kind to WINNERS and puts the matching id into slotItem_ at
 * the same position; Grant later reads both by the slot the spin chose. Picking blocks the UI, and
 * OnCloseClick, run 3 s after the grant, releases it and hides the panel.
 */
#include "game/progression/RandomGunManager.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/tween/ObjectTweens.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/VibrationManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/UiManager.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/StagePaths.h"
#include "game/services/KX_AnalyticsEvents.h"

namespace game {

using engine::ChildOf;
using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Tween;
namespace Tweens = engine::Tweens;

namespace {
// Both ranges must match PlayerManager's kGunCount and kRopeCount. The ids also index GunSprite
// and AllColor through at(), which throws if an entry is missing.
constexpr int kGunIds = 14;
constexpr int kRopeIds = 8;
constexpr int kTickClip = 33;
constexpr int kWinClip = 24;
constexpr int kTickHaptic = 0;
constexpr int kWinHaptic = 2;
constexpr float kStep = 0.1f;
constexpr float kCloseAfterPick = 3;

constexpr const char* kGun = "Gun";
constexpr const char* kPower = "Power";
constexpr const char* kChain = "Chain";

void SetTrigger(GameObject* object, const char* trigger) {
  if (auto* animator = object ? object->GetComponent<engine::Animator>() : nullptr)
    animator->SetTrigger(trigger);
}

// Ids 0..count-1 that the ownership table does not hold at all.
std::vector<int32_t> Unlisted(const PlayerManager::IntBoolMap* owned, int count) {
  // A null table leaves every id in the list, as if nothing were owned.
  std::vector<int32_t> ids;
  for (int32_t id = 0; id < count; ++id)
    if (!owned || !owned->contains(id)) ids.push_back(id);
  return ids;
}

void Pulse(engine::Transform& t, float scale, float seconds) {
  Tweens::Scale(t, scale, seconds)->SetLoops(Tween::kEndless, LoopType::Yoyo);
}

void Blink(engine::Transform& t) {
  Tweens::Scale(t, 0.7f, kStep)->SetLoops(2, LoopType::Yoyo);
}
}  // namespace

void RandomGunManager::Awake() {
  ShopPrnt = GameObject::Find("Shop3DItems");
  KingGm = ChildOf(ChildOf(ShopPrnt.Get(), StagePaths::kUpgradeStage), StagePaths::kKing);
  const PlayerManager* inventory = PlayerManager::Instance;
  Guns = Unlisted(inventory ? &inventory->PlayerGuns : nullptr, kGunIds);
  Chains = Unlisted(inventory ? &inventory->PlayerProjectiles : nullptr, kRopeIds);
  // Each frame's pulse gets its own id, 920 to 922, so that PickRandomIE can stop it before the
  // spin.
  for (size_t i = 0; i < RndItemBorder.size() && i < kSlots; ++i)
    if (engine::ui::Image* frame = RndItemBorder[i].Get())
      Tweens::Scale(frame->GetTransform(), 0.9f, 1)
          ->SetLoops(Tween::kEndless, LoopType::Yoyo)
          ->SetId(kFramePulseId + static_cast<int>(i));
}

void RandomGunManager::OnEnable() {
  if (GameObject* king = KingGm.Get()) {
    king->SetActive(true);
    SetTrigger(king, "Idle2");
  }
  if (GameObject* logo = LOGO.Get()) logo->SetActive(false);
}

void RandomGunManager::OnDisable() {
  if (GameObject* king = KingGm.Get()) king->SetActive(false);
  if (GameObject* logo = LOGO.Get()) logo->SetActive(true);
}

void RandomGunManager::Start() {
  if (AudioManager::instance) AudioManager::instance->Play(kTickClip);
  LockedGunAvailable = !Guns.empty();
  LockedChainAvailable = !Chains.empty();
  for (int k = 0; k < kSlots; ++k) WeightCalculation();
  // Keeps a gun on show while one is left to win: if no draw gave a gun, a random slot is
  // overwritten. Kind, picture, tint and id are replaced together, so Grant still matches what the
  // slot shows; white clears a rope tint. WINNERS.at needs the three draws done before this.
  if (!gunInItems && LockedGunAvailable) {
    const int s = engine::Random::Global().Range(0, kSlots);
    WINNERS.at(static_cast<size_t>(s)) = kGun;
    ShuffleArray(Guns);
    ShowInSlot(s, GunSprite.at(static_cast<size_t>(Guns[0])), engine::Color::White(), Guns[0]);
  }
  StartRoutine(DelayExit(engine::Random::Global().Range(2.0f, 3.0f)));
}

engine::Routine RandomGunManager::DelayExit(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  DelayExitBtn();
}

void RandomGunManager::DelayExitBtn() {
  GameObject* button = exitBtn.Get();
  if (!button) return;
  engine::Handle<GameObject> h = button;
  Tweens::Scale(button->GetTransform(), 1, 0.1f)->SetEase(Ease::Linear)->OnComplete([h] {
    if (h) Pulse(h->GetTransform(), 0.92f, 1.5f);
  });
}

void RandomGunManager::WeightCalculation() {
  struct Entry {
    const char* kind;
    int weight;
  };
  // Taken before the flags change, so the first draw offers a gun at weight 100 and later draws at
  // 30, and likewise a rope at 50 and then 30. The flags record that a kind was offered, not that
  // it won.
  const bool gunOfferedBefore = hasGun, chainOfferedBefore = hasChain;
  std::vector<Entry> entries;
  if (LockedGunAvailable && !hasGun) {
    entries.push_back({kGun, 100});
    hasGun = true;
  }
  entries.push_back({kPower, 80});
  if (LockedChainAvailable && !hasChain) {
    entries.push_back({kChain, 50});
    hasChain = true;
  }
  if (LockedGunAvailable && gunOfferedBefore) entries.push_back({kGun, 30});
  if (LockedChainAvailable && chainOfferedBefore) entries.push_back({kChain, 30});
  while (entries.size() < 3) entries.push_back({kPower, 100});

  // At least three entries are present by now; with nothing left to win they are 80, 100 and 100,
  // all for the power.
  int total = 0;
  for (const Entry& e : entries) total += e.weight;
  int r = engine::Random::Global().Range(0, total);
  // The first entry whose weight reaches what is left of r wins; the last one wins what remains.
  const char* winner = entries.back().kind;
  // With weights 100, 80 and 50 and r = 150, the gun is passed and leaves 50, which the power's 80
  // covers, so the power wins.
  for (const Entry& e : entries) {
    if (e.weight >= r) {
      winner = e.kind;
      break;
    }
    r -= e.weight;
  }
  // Every draw adds one entry to WINNERS and one to RndIndex, which keeps both on the same slot.
  WINNERS.emplace_back(winner);
  if (WINNERS.back() == kGun) {
    SetGun();
    gunInItems = true;
  } else if (WINNERS.back() == kPower) {
    ShowInSlot(RndIndex, ExpPowerSprite, engine::Color::White(), -1);
    ++RndIndex;
  } else {
    SetChain();
  }
}

// Guns[0] exists because a gun can win only while LockedGunAvailable is set, so Guns was not
// empty. The gun stays in the list after it is shown.
void RandomGunManager::SetGun() {
  ShuffleArray(Guns);
  ShowInSlot(RndIndex, GunSprite.at(static_cast<size_t>(Guns[0])), engine::Color::White(), Guns[0]);
  ++RndIndex;
}

void RandomGunManager::SetChain() {
  ShuffleArray(Chains);
  const GameManager* game = GameManager::instance;
  const engine::Color tint =
      game ? game->AllColor.at(static_cast<size_t>(Chains[0])) : engine::Color::White();
  ShowInSlot(RndIndex, ChainSprite, tint, Chains[0]);
  ++RndIndex;
}

void RandomGunManager::ShuffleArray(std::vector<int32_t>& list) {
  for (size_t i = list.size() > 0 ? list.size() - 1 : 0; i >= 1; --i) {
    // j stays below i, so every swap moves the element at i. With two or more ids the front one
    // therefore changes in each shuffle, and two gun draws in a row show different guns.
    const size_t j = static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(i)));
    std::swap(list[i], list[j]);
  }
}

void RandomGunManager::ShowInSlot(int slot, const engine::ui::SpritePtr& sprite, engine::Color color,
                                  int32_t item) {
  if (slot < 0 || slot >= kSlots) return;
  // The id is stored before the picture is looked up, so a slot without an image can still be
  // granted.
  slotItem_[static_cast<size_t>(slot)] = item;
  if (static_cast<size_t>(slot) >= RndItemImageUI.size()) return;
  if (engine::ui::Image* picture = RndItemImageUI[static_cast<size_t>(slot)].Get()) {
    picture->SetSprite(sprite);
    picture->SetColor(color);
  }
}

// The block and the disabled button keep a second pick from starting while the spin runs.
void RandomGunManager::OnPickRandomClick() {
  if (UiManager::instance) UiManager::instance->BlockUiPanel(true);
  KX_AnalyticsEvents::ClickOnVideo();
  if (rndBtn) rndBtn->SetInteractable(false);
  StartRoutine(PickRandomIE());
}

engine::Routine RandomGunManager::PickRandomIE() {
  engine::Random& random = engine::Random::Global();
  rnd_ = random.Range(0, kSlots);
  // One to three whole rounds plus rnd_ steps, so counting on from slot 0 ends at the chosen slot.
  // With rnd_ = 2 and two rounds there are 8 ticks, the last on slot 1, and the reveal then lands
  // on slot 2. The 3 must equal kSlots.
  const int steps = rnd_ + 3 * random.Range(1, 4);
  // The endless pulses drive the same scale as the blinks, so they have to stop first.
  for (int i = 0; i < kSlots; ++i) Tweens::Kill(kFramePulseId + i);

  auto frame = [this](int slot) -> engine::ui::Image* {
    return static_cast<size_t>(slot) < RndItemBorder.size() ? RndItemBorder[static_cast<size_t>(slot)].Get()
                                                            : nullptr;
  };
  for (int i = 0; i < steps; ++i) {
    if (engine::ui::Image* f = frame(i % kSlots)) Blink(f->GetTransform());
    if (AudioManager::instance) AudioManager::instance->Play(kTickClip);
    if (VibrationManager::instance) VibrationManager::instance->DoVibrate(kTickHaptic);
    co_await engine::WaitForSeconds(kStep);
  }

  if (engine::ui::Image* won = frame(rnd_)) {
    won->SetSprite(SelectedRndSprite);
    engine::Handle<GameObject> h = &won->GetGameObject();
    Tweens::Scale(won->GetTransform(), 0.7f, kStep)->SetLoops(2, LoopType::Yoyo)->OnComplete([h] {
      if (h) Pulse(h->GetTransform(), 0.9f, 1);
    });
  }
  if (AudioManager::instance) AudioManager::instance->Play(kWinClip);
  if (VibrationManager::instance) VibrationManager::instance->DoVibrate(kWinHaptic);
  for (int k = 0; k < kSlots; ++k)
    if (engine::ui::Image* f = frame(k); f && k != rnd_) f->GetGameObject().SetActive(false);
  engine::ui::Image* won = frame(rnd_);
  engine::ui::Image* middle = frame(1);
  // The winner slides to the middle slot's place, whose position can be read although that frame
  // may be hidden by now.
  if (won && middle) {
    engine::Handle<GameObject> h = &won->GetGameObject();
    Tweens::Move(won->GetTransform(), middle->GetTransform().Position(), 0.5f)
        ->SetEase(Ease::Linear)
        ->OnComplete([h] {
          if (h) Pulse(h->GetTransform(), 0.9f, 0.2f);
        });
  }
  Grant(rnd_);
  Fire();
  StartRoutine(CloseAfter(kCloseAfterPick));
}

// JustSelectGun and the false passed to SelectRope leave the stored choice alone, so the reward
// does not outlast the level.
void RandomGunManager::Grant(int slot) {
  const std::string& kind = WINNERS.at(static_cast<size_t>(slot));
  const int32_t item = slotItem_[static_cast<size_t>(slot)];
  PlayerManager* inventory = PlayerManager::Instance;
  if (kind == kGun) {
    if (inventory) inventory->JustSelectGun(item);
  } else if (kind == kChain) {
    if (inventory) inventory->SelectRope(item, false);
  } else if (UiManager::instance) {
    UiManager::instance->OnSpecialPowerClick();
  }
}

void RandomGunManager::Fire() {
  if (GameObject* effects = ChildOf(ShopPrnt.Get(), StagePaths::kCelebration)) {
    const int count = static_cast<int>(effects->GetTransform().ChildCount());
    if (count > 0) ChildOf(effects, engine::Random::Global().Range(0, count))->SetActive(true);
  }
  SetTrigger(KingGm.Get(), "Celebrate");
}

engine::Routine RandomGunManager::CloseAfter(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  OnCloseClick();
}

// Hiding the panel triggers OnDisable, which hides the king and brings the logo back.
void RandomGunManager::OnCloseClick() {
  if (UiManager::instance) UiManager::instance->BlockUiPanel(false);
  GetGameObject().SetActive(false);
}

}  // namespace game
