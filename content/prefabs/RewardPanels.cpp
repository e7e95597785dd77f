/*
 * Builds two full-screen panels under a canvas, the free gift and the lucky pick, each with its
 * manager component, and returns them inactive. The two are wired differently. The gift panel's
 * parts are tied to positions from UiPaths through ChildIndex::Expect, so the order in which its
 * children are created matters. The lucky pick's manager is given its sprites, images and buttons
 * directly, and the clicks are connected here.
 */
#include "content/prefabs/RewardPanels.h"

#include <string>

#include "content/art/Sprites.h"
#include "content/prefabs/ChildIndex.h"
#include "content/prefabs/UiKit.h"
#include "engine/core/Handle.h"
#include "game/flow/UiManager.h"
#include "game/flow/UiPaths.h"
#include "game/progression/GiftPanelManager.h"
#include "game/progression/RandomGunManager.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using Palette = UiKit::Palette;
using namespace UiAnchors;

namespace {

// Leaves a gap of 30 between slots of 250. Three slots span 810, which fits the card's width of
// 920.
constexpr float kSlotSpacing = 280;
constexpr float kSlotSize = 250;

// A full-screen panel that takes every touch but lets what lies behind show.
GameObject* ClearScreen(const std::string& name, Transform& parent) {
  GameObject* screen = UiKit::Screen(name, parent, false);
  // The image is there to catch touches, so it is needed even though it is fully clear. Shade
  // later recolours this same image.
  auto* catcher = screen->AddComponent<engine::ui::Image>();
  catcher->SetColor(Color::Clear());
  return screen;
}

// Darkens the start screen behind the picker, a little less towards the bottom where the stage shows.
void Shade(GameObject& screen, float topAlpha, float bottomAlpha) {
  // Relies on the image that ClearScreen adds; a screen without one would give a null pointer
  // here.
  auto* image = screen.GetComponent<engine::ui::Image>();
  image->SetColor(Palette::Dim.WithAlpha(topAlpha));
  image->SetGradient(Palette::Dim.WithAlpha(bottomAlpha));
}

}  // namespace

GameObject* RewardPanels::BuildGiftPanel(Transform& canvas) {
  GameObject* panel = ClearScreen("GiftPanel", canvas);
  Transform& t = panel->GetTransform();
  const Sprites& sprites = Sprites::Get();
  engine::ui::Image* banner =
      UiKit::Card("Banner", t, kTop, {0, -330}, {820, 170}, Palette::Purple, Palette::PurpleDark, 50);
  banner->SetRaycastTarget(false);
  // Parts passed through Expect have a fixed place among their siblings. A child added or moved
  // ahead of them shifts those places, and the UiPaths constants must then change too.
  ChildIndex::Expect(UiKit::Label("Title", t, "FREE GIFT!", 96, Color::White(), kTop, {0, -330}, {760, 140}),
                     UiPaths::kGiftTitle);
  ChildIndex::Expect(UiKit::Button("OpenGiftButton", t, "OPEN IT!", Palette::Green, Palette::GreenDark,
                                   kBottom, {0, 400}, {640, 210}, sprites.Gift()),
                     UiPaths::kGiftClaimButton);
  engine::ui::Button* decline =
      ChildIndex::Expect(UiKit::Button("NoThanksButton", t, "No thanks", Palette::Blue, Palette::BlueDark,
                                       kBottom, {0, 190}, {400, 124}),
                         UiPaths::kGiftNoThanksButton);
  // Hidden twice, by zero scale and by being inactive: showing it takes both activating it and
  // scaling it up.
  decline->GetTransform().SetLocalScale(Vec3::Zero());
  decline->GetGameObject().SetActive(false);
  engine::ui::Image* counter = ChildIndex::Expect(
      UiKit::Card("Coins", t, kTop, {0, -520}, {320, 100}, Palette::Pill, Palette::Pill, 50),
      UiPaths::kGiftCoinCounter);
  counter->SetRaycastTarget(false);
  // This label belongs to the counter, not the panel, so its place is counted among the counter's
  // children; the coin picture is added after it.
  ChildIndex::Expect(
      UiKit::Label("CoinText", counter->GetTransform(), "0", 58, Color::White(), kCenter, {36, 2}, {200, 80}),
      UiPaths::kGiftCoinText);
  UiKit::Picture("Coin", counter->GetTransform(), sprites.Coin(), {0, 0.5f}, {40, 0}, {110, 110});
  panel->AddComponent<GiftPanelManager>();
  panel->SetActive(false);
  return panel;
}

GameObject* RewardPanels::BuildRandomItemPanel(Transform& canvas, const UiManager& ui) {
  GameObject* panel = ClearScreen("RandomItemPanel", canvas);
  Shade(*panel, 0.92f, 0.82f);
  Transform& t = panel->GetTransform();
  const Sprites& sprites = Sprites::Get();
  UiKit::Label("Title", t, "LUCKY PICK!", 110, Palette::Orange, kTop, {0, -300}, {860, 150});
  UiKit::Label("Hint", t, "Try one for this level", 54, Color::White(), kTop, {0, -420}, {860, 80});
  engine::ui::Image* card =
      UiKit::Card("Card", t, kTop, {0, -680}, {920, 380}, Palette::Card, Palette::CardEdge, 60);
  card->SetRaycastTarget(false);

  auto* manager = panel->AddComponent<RandomGunManager>();
  // Pushed in gun order, so a position in the list is the gun id.
  for (int i = 0; i < Sprites::kGunCount; ++i) manager->GunSprite.push_back(sprites.Gun(i));
  manager->ChainSprite = sprites.Chain();
  manager->ExpPowerSprite = sprites.ExplosivePower();
  manager->SelectedRndSprite = sprites.SelectedFrame();
  for (int i = 0; i < RandomGunManager::kSlots; ++i) {
    engine::ui::Image* frame =
        UiKit::Picture("Slot " + std::to_string(i), card->GetTransform(), sprites.Frame(), kCenter,
                       {(i - 1) * kSlotSpacing, 0}, {kSlotSize, kSlotSize});
    // Starts without a sprite, as the item is not chosen yet. At 250 * 0.72 = 180 it leaves 35 of
    // the frame visible on each side.
    engine::ui::Image* picture = UiKit::Picture("Item", frame->GetTransform(), nullptr, kCenter, {0, 0},
                                                {kSlotSize * 0.72f, kSlotSize * 0.72f});
    // Border and picture are added in the same pass, so one index reaches both parts of a slot.
    manager->RndItemBorder.emplace_back(frame);
    manager->RndItemImageUI.emplace_back(picture);
  }

  engine::ui::Button* pick = UiKit::Button("PickButton", t, "PICK!", Palette::Green, Palette::GreenDark, kTop,
                                           {0, -1010}, {560, 200}, sprites.Star());
  engine::ui::Button* close = UiKit::Button("CloseButton", card->GetTransform(), "\u2715", Palette::Red,
                                            Palette::RedDark, {1, 1}, {-10, -10}, {110, 110});
  // Starts at zero scale but, unlike the gift panel's decline button, stays active, so scaling it
  // up is enough to show it.
  close->GetTransform().SetLocalScale(Vec3::Zero());
  // The listeners hold a handle and test it, so a click after the manager is gone does nothing.
  engine::Handle<RandomGunManager> h = manager;
  pick->OnClick().AddListener([h] {
    if (h) h->OnPickRandomClick();
  });
  close->OnClick().AddListener([h] {
    if (h) h->OnCloseClick();
  });
  manager->rndBtn = pick;
  manager->exitBtn = &close->GetGameObject();
  // Read at build time, so the logo must be set in the UiManager before this panel is built.
  manager->LOGO = ui.logoUI;
  panel->SetActive(false);
  return panel;
}

}  // namespace game
