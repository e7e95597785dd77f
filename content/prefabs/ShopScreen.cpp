/*
 * Builds the shop and the gun upgrade menus by filling panels that the caller passes in. Each
 * builder adds a manager component to its panel, creates the widgets, hands the manager the ones
 * it must change later, and connects the buttons to the manager's methods. Coins, ownership and
 * tab switching are left to those managers; the code here sets only the starting look and the
 * prices. Listeners hold handles instead of raw pointers, so a click after the target is gone does
 * nothing. Some children are found later by index, so their order of creation matters.
 */
#include "content/prefabs/ShopScreen.h"

#include <string>

#include "content/art/Sprites.h"
#include "content/prefabs/ChildIndex.h"
#include "content/prefabs/UiKit.h"
#include "engine/ui/DragArea.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollView.h"
#include "game/flow/ButtonClick.h"
#include "game/flow/HideWhileShown.h"
#include "game/flow/UiPaths.h"
#include "game/progression/ShopManager.h"
#include "game/progression/ShopPanelManager.h"
#include "game/progression/UpgradeManager.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using Palette = UiKit::Palette;
using namespace UiAnchors;

namespace {

constexpr int kColumns = 3;
// Besides sizing the grid, this is the size of an item's card, from which the lock shade works out
// its margins.
constexpr Vec2 kCell{300, 268};
constexpr Color kTabIdle = Color::FromHex(0x8d9ab3);
constexpr Color kLockShade{0.12f, 0.16f, 0.3f, 0.42f};

// Adds a listener and leaves any already on the button in place, so calling it twice for one
// button runs both actions on each click.
template <class Fn>
void OnClick(engine::ui::Button& button, Fn action) {
  button.OnClick().AddListener(std::move(action));
}

// Calls `method` of the component, if it still exists.
template <class T>
auto Call(T* component, void (T::*method)()) {
  // The closure takes no arguments, so it fits clicks and the start and end of a drag, but not an
  // event that passes a value.
  return [h = engine::Handle<T>(component), method] {
    if (h) (h.Get()->*method)();
  };
}

void Hide(GameObject& object) {
  object.SetActive(false);
}

// Null entries are skipped, so a caller may leave out an object that its screen does not have.
void CoverWhileShown(GameObject& panel, std::vector<GameObject*> covered) {
  auto* cover = panel.AddComponent<HideWhileShown>();
  for (GameObject* o : covered)
    if (o) cover->covered.emplace_back(o);
}

engine::ui::Button* BackButton(Transform& parent) {
  return UiKit::Button("BackButton", parent, "\u25C0", Palette::Blue, Palette::BlueDark, kTopLeft,
                       {110, -115}, {150, 120});
}

// A price tag on the corner of a buying button.
void PriceTag(Transform& button, int price) {
  // The tag is a child of the button and hangs over its top right corner. It ignores the pointer,
  // so a tap on the tag still presses the button.
  engine::ui::Image* tag =
      UiKit::Card("Price", button, kTopRight, {-40, 6}, {190, 76}, Palette::Ink, Palette::Ink, 38);
  tag->SetRaycastTarget(false);
  UiKit::Picture("Coin", tag->GetTransform(), Sprites::Get().Coin(), {0, 0.5f}, {36, 0}, {62, 62});
  // The amount is written once, when the tag is built; a price changed later at run time would not
  // show here.
  UiKit::Label("Amount", tag->GetTransform(), std::to_string(price), 46, Color::White(), kCenter, {26, 2},
               {110, 60});
}

// The 150 in the label is plain text. What a click does is bound by the caller, so the wording
// must be kept in step with what the managers' free-coin methods give.
engine::ui::Button* FreeCoinButton(Transform& parent, Vec2 anchor, Vec2 position) {
  return UiKit::OwnSound(*UiKit::Button("FreeCoinButton", parent, "FREE +150", Palette::Green,
                                        Palette::GreenDark, anchor, position, {380, 120},
                                        Sprites::Get().Coin()));
}

// The notice shown when the coins do not reach the price; a tap anywhere puts it away.
GameObject* NotEnoughNotice(Transform& parent) {
  GameObject* notice = UiKit::Screen("NotEnoughCoins", parent, true);
  // The button sits on the full-screen object itself, while the card and ribbon ignore the
  // pointer. A tap on them therefore falls through to the screen and closes the notice as well.
  auto* dismiss = notice->AddComponent<engine::ui::Button>();
  OnClick(*dismiss, [h = engine::Handle<GameObject>(notice)] {
    if (h) h->SetActive(false);
  });
  engine::ui::Image* card = UiKit::Card("Card", notice->GetTransform(), kCenter, {0, 60}, {820, 480},
                                        Palette::Card, Palette::CardEdge, 56);
  card->SetRaycastTarget(false);
  Transform& c = card->GetTransform();
  engine::ui::Image* ribbon =
      UiKit::Card("Ribbon", c, kTop, {0, 0}, {720, 130}, Palette::Red, Palette::RedDark, 40);
  ribbon->SetRaycastTarget(false);
  UiKit::Label("Title", ribbon->GetTransform(), "NOT ENOUGH COINS", 64, Color::White(), kCenter, {0, 4},
               {660, 110});
  UiKit::Picture("Coin", c, Sprites::Get().Coin(), kCenter, {0, 10}, {150, 150});
  UiKit::Caption("Hint", c, "Win levels or take free coins!", 46, kBottom, {0, 70}, {720, 70});
  // Starts hidden; the managers get a pointer to the notice and bring it up when a purchase fails
  // for lack of coins.
  Hide(*notice);
  return notice;
}

// Returns only the text, because that is the part the shop's manager rewrites; the "0" stands
// until it does.
engine::ui::Text* CoinPill(Transform& parent) {
  engine::ui::Image* pill = UiKit::Card("CoinCounter", parent, kTopRight, {-160, -110}, {270, 104},
                                        Palette::Pill, Palette::Pill, 52);
  pill->SetRaycastTarget(false);
  UiKit::Picture("Coin", pill->GetTransform(), Sprites::Get().Coin(), {0, 0.5f}, {30, 0}, {120, 120});
  return UiKit::Label("CoinText", pill->GetTransform(), "0", 60, Color::White(), kCenter, {34, 2}, {170, 84});
}

// An item button: a card holding the item's picture, and the picture the lock mark (a shade over the card
// with a padlock), both where the tab panel reads them (UiPaths).
engine::ui::Button* ItemButton(Transform& content, int id, const engine::ui::SpritePtr& picture, Color tint,
                               Vec2 pictureSize) {
  // The position is left at zero because the grid layout places the card. The id appears in the
  // name only, so an item is told apart by its place in the list.
  engine::ui::Image* card = UiKit::Card("Item " + std::to_string(id), content, kTop, {0, 0}, kCell,
                                        Palette::Card, Palette::CardEdge, 40);
  auto* button = card->GetGameObject().AddComponent<engine::ui::Button>();
  // The button was added by hand to a plain card, so it has to be told which graphic shows its
  // pressed state.
  button->SetTargetGraphic(card);
  card->GetGameObject().AddComponent<ButtonClick>()->clicksfx = true;
  // The picture must sit at the child index the tab panel reads, and the lock mark at its own
  // index beneath the picture, so put no other child before either of them.
  engine::ui::Image* face = ChildIndex::Expect(
      UiKit::Picture("Picture", card->GetTransform(), picture, kCenter, {0, 6}, pictureSize),
      UiPaths::kItemPicture);
  // White leaves a gun's picture as drawn, while a rope's colour tints the one chain picture that
  // all ropes share.
  face->SetColor(tint);
  // The gap between picture and card on each side: a 250 by 160 gun picture in a 300 by 268 cell
  // leaves 25 and 54.
  const Vec2 margin = (kCell - pictureSize) * 0.5f;
  auto* shade = ChildIndex::Expect(UiKit::Rect("Lock", face->GetTransform(), kCenter, {}, {}),
                                   UiPaths::kPictureLockMark)
                    ->GetGameObject()
                    .AddComponent<engine::ui::Image>();
  // The shade is a child of the picture but must cover the card, so its insets are negative. They
  // run left, bottom, right, top, and the 6 makes up for the picture sitting 6 above the card's
  // centre. For a gun they come to -17, -52, -17 and -40, giving a shade of 284 by 252, which is
  // the card less an 8-wide border all round.
  shade->GetRectTransform()->Stretch(-margin.x + 8, -margin.y - 6 + 8, -margin.x + 8, -margin.y + 6 + 8);
  shade->SetColor(kLockShade);
  shade->SetCornerRadius(32);
  // A tap on a locked item passes through the shade to the item's button.
  shade->SetRaycastTarget(false);
  UiKit::Picture("Padlock", shade->GetTransform(), Sprites::Get().Lock(), kCenter, {0, 0}, {120, 120});
  return button;
}

// The two parts of a tab that the shop's manager needs; the pointers do not own the objects.
struct Tab {
  GameObject* panel;
  engine::ui::ScrollView* scroll;
};

// A tab panel: the scrolling list, then the unlock button.
Tab TabPanel(const std::string& name, Transform& sheet, bool guns, const std::vector<Color>& ropeColors,
             GameObject* notice) {
  GameObject* panel = &UiKit::Fill(name, sheet)->GetGameObject();
  Transform& t = panel->GetTransform();
  engine::ui::RectTransform* viewport = UiKit::Rect("List", t, kTop, {0, -410}, {1000, 650});
  // A fully clear image is invisible but gives the viewport a surface for the pointer, so that a
  // drag between the cards can scroll the list too.
  viewport->GetGameObject().AddComponent<engine::ui::Image>()->SetColor(Color::Clear());
  engine::ui::RectTransform* content = UiKit::Rect("Content", viewport->GetTransform(), kTop, {}, {1000, 0});
  auto* grid = content->GetGameObject().AddComponent<engine::ui::GridLayout>();
  // Three cells of 300, two gaps of 24 and a padding of 18 on both sides take 984 of the list's
  // 1000 width. A wider cell or a fourth column would no longer fit.
  grid->SetColumns(kColumns);
  grid->SetCellSize(kCell);
  grid->SetSpacing({24, 24});
  grid->SetPadding(18, 18);
  auto* scroll = viewport->GetGameObject().AddComponent<engine::ui::ScrollView>();
  scroll->Setup(viewport, content);

  // The number of guns is fixed by the sprites, while there is one rope for each colour passed in.
  // The loop's id is both the item's place in the list and the index of its picture or colour.
  const int count = guns ? Sprites::kGunCount : static_cast<int>(ropeColors.size());
  for (int id = 0; id < count; ++id) {
    if (guns)
      ItemButton(content->GetTransform(), id, Sprites::Get().Gun(id), Color::White(), {250, 160});
    else
      ItemButton(content->GetTransform(), id, Sprites::Get().Chain(), ropeColors[static_cast<size_t>(id)],
                 {190, 190});
  }

  // Created after the list, because the tab panel finds this button by its child index.
  engine::ui::Button* unlock =
      ChildIndex::Expect(UiKit::Button("UnlockButton", t, "UNLOCK", Palette::Orange, Palette::OrangeDark,
                                       kBottom, {0, 120}, {620, 160}, Sprites::Get().Lock()),
                         UiPaths::kTabUnlockButton);
  UiKit::OwnSound(*unlock);
  // The same value goes to the tag and to the manager's CoinNeed, so the price shown and the price
  // asked cannot drift apart.
  const int price = guns ? ShopScreen::kGunPrice : ShopScreen::kRopePrice;
  PriceTag(unlock->GetTransform(), price);

  // Has the button's exact size and is added after its label and price tag, so it draws over them
  // once it is shown. It starts hidden and the manager receives it as soldOutMark.
  engine::ui::Image* soldOut = UiKit::Card("SoldOut", unlock->GetTransform(), kCenter, {0, 0}, {620, 160},
                                           Palette::Green, Palette::GreenDark, 51);
  soldOut->SetRaycastTarget(false);
  UiKit::Label("Label", soldOut->GetTransform(), "ALL OWNED \u2714", 64, Color::White(), kCenter, {0, 4},
               {560, 120});
  Hide(soldOut->GetGameObject());

  // Guns and ropes share this manager type; GunPanel tells it which kind of item the buttons under
  // ContentGM stand for.
  auto* manager = panel->AddComponent<ShopPanelManager>();
  manager->soldOutMark = &soldOut->GetGameObject();
  manager->GunPanel = guns;
  manager->CoinNeed = price;
  manager->ContentGM = &content->GetGameObject();
  manager->NotEoughCoinGM = notice;
  OnClick(*unlock, Call(manager, &ShopPanelManager::OnUnlockBtnClick));
  return {panel, scroll};
}

// The two tabs are 470 wide and centred at x -255 and 255, which leaves a gap of 40 between them
// and keeps both within the 1050 of the sheet.
engine::ui::Button* TabButton(const std::string& name, Transform& sheet, const std::string& label,
                              engine::ui::SpritePtr icon, float x) {
  engine::ui::Button* tab = UiKit::Button(name, sheet, label, Palette::Blue, Palette::BlueDark, kTop, {x, 4},
                                          {470, 132}, std::move(icon));
  // Tabs show their state by a single flat colour set on the image, so the button's usual gradient
  // is taken off.
  tab->GetGameObject().GetComponent<engine::ui::Image>()->ClearGradient();
  return UiKit::OwnSound(*tab);
}

}  // namespace

void ShopScreen::BuildShop(GameObject& panel, const std::vector<Color>& ropeColors, const Covered& covered) {
  Transform& t = panel.GetTransform();
  auto* shop = panel.AddComponent<ShopManager>();
  CoverWhileShown(panel, {covered.firstPanel, covered.startOverlay});

  // The window onto the 3D previews: a drag over it turns the gun and holds the rope's ring still.
  engine::ui::RectTransform* window = UiKit::Rect("PreviewWindow", t, kTop, {0, -645}, {1080, 770});
  // Clear but present, so that the window can receive drags while the 3D preview behind it stays
  // visible.
  window->GetGameObject().AddComponent<engine::ui::Image>()->SetColor(Color::Clear());
  auto* drag = window->GetGameObject().AddComponent<engine::ui::DragArea>();
  drag->OnBeginDrag().AddListener(Call(shop, &ShopManager::OnRopeDrag));
  // Written out by hand because the drag event passes a vector, which ItemRotate does not take;
  // the value is dropped here.
  drag->OnDrag().AddListener([h = engine::Handle<ShopManager>(shop)](engine::Vec2) {
    if (h) h->ItemRotate();
  });
  drag->OnEndDrag().AddListener(Call(shop, &ShopManager::OnRopeDrop));

  engine::ui::Button* back = BackButton(t);
  OnClick(*back, Call(shop, &ShopManager::OnBackBtnClick));
  UiKit::Label("Title", t, "SHOP", 110, Color::White(), kTop, {0, -118}, {460, 140});
  shop->CoinText = CoinPill(t);
  engine::ui::Button* free = FreeCoinButton(t, kTopRight, {-215, -245});
  OnClick(*free, Call(shop, &ShopManager::OnFreeCoinBtnClick));

  engine::ui::Image* sheet =
      UiKit::Card("Sheet", t, kBottom, {0, 496}, {1050, 952}, Palette::Card, Palette::CardEdge, 56);
  Transform& s = sheet->GetTransform();
  // One notice serves both tabs. It is made before them because each tab's manager needs the
  // pointer, and it belongs to the whole panel instead of the sheet so that it can cover the
  // screen.
  GameObject* notice = NotEnoughNotice(t);
  Tab guns = TabPanel("GunsPanel", s, true, ropeColors, notice);
  Tab ropes = TabPanel("RopesPanel", s, false, ropeColors, notice);
  // The shop opens on the guns: the ropes panel is hidden and, below, the ropes tab gets the idle
  // colour. Change these together.
  Hide(*ropes.panel);
  engine::ui::Button* gunsTab = TabButton("GunsTab", s, "GUNS", Sprites::Get().Gun(0), -255);
  engine::ui::Button* ropesTab = TabButton("RopesTab", s, "ROPES", Sprites::Get().Chain(), 255);
  ropesTab->GetGameObject().GetComponent<engine::ui::Image>()->SetColor(kTabIdle);

  // These lists run in parallel with guns at 0 and ropes at 1, so a tab's button, panel and scroll
  // view share an index. btnColor is different: it holds the idle colour first and the selected
  // one second.
  shop->_shopTabButtons = {gunsTab, ropesTab};
  shop->_panels = {guns.panel, ropes.panel};
  shop->btnColor = {kTabIdle, Palette::Blue};
  shop->scrollRect = {guns.scroll, ropes.scroll};
  // The notice draws over the sheet.
  notice->GetTransform().SetAsLastSibling();
}

void ShopScreen::BuildUpgrade(GameObject& panel, GameObject* upgradeHint, const Covered& covered) {
  Transform& t = panel.GetTransform();
  // Clear, not dimmed: the upgrade's sparks burst over the level above the card.
  panel.AddComponent<engine::ui::Image>()->SetColor(Color::Clear());
  auto* upgrade = panel.AddComponent<UpgradeManager>();
  CoverWhileShown(panel, {covered.startOverlay});
  // Closing needs nothing from the manager, so the button simply deactivates the panel, again
  // through a handle.
  OnClick(*BackButton(t), [h = engine::Handle<GameObject>(&panel)] {
    if (h) h->SetActive(false);
  });

  engine::ui::Image* card =
      UiKit::Card("Card", t, kCenter, {0, -250}, {900, 960}, Palette::Card, Palette::CardEdge, 60);
  Transform& c = card->GetTransform();
  engine::ui::Image* ribbon =
      UiKit::Card("Ribbon", c, kTop, {0, 0}, {780, 150}, Palette::Purple, Palette::PurpleDark, 40);
  ribbon->SetRaycastTarget(false);
  UiKit::Label("Title", ribbon->GetTransform(), "GUN UPGRADE", 76, Color::White(), kCenter, {0, 4},
               {700, 120});

  const Sprites& sprites = Sprites::Get();
  // Pictures and captions are matched by index, and the same index picks the slot in UpgradeImg,
  // so reorder all of them together.
  const engine::ui::SpritePtr pictures[] = {sprites.Power(), sprites.Gun(0), sprites.Star()};
  const char* captions[] = {"POWER", "FIRE RATE", "RANGE"};
  for (size_t i = 0; i < 3; ++i) {
    // Gives x -270, 0 and 270; with holders 220 wide, that leaves 50 between neighbours.
    const float x = (static_cast<float>(i) - 1) * 270;
    engine::ui::Image* holder = UiKit::Card("Upgrade " + std::to_string(i), c, kTop, {x, -265}, {220, 220},
                                            Palette::Blue, Palette::BlueDark, 50);
    // The holders only display the upgrades and are not buttons, so they stay out of the pointer's
    // way.
    holder->SetRaycastTarget(false);
    upgrade->UpgradeImg[i] = holder;
    UiKit::Picture("Picture", holder->GetTransform(), pictures[i], kCenter, {0, 0}, {160, 160});
    UiKit::Caption("Caption", c, captions[i], 40, kTop, {x, -408}, {260, 56});
  }
  // The manager keeps this text so that it can write the current level over the starting "Level
  // 1".
  upgrade->PlayerLevelTXT =
      UiKit::Label("Level", c, "Level 1", 90, Palette::Orange, kTop, {0, -510}, {640, 110});

  engine::ui::Button* buy = UiKit::Button("BuyUpgradeButton", c, "UPGRADE", Palette::Green,
                                          Palette::GreenDark, kBottom, {0, 250}, {620, 170}, sprites.Star());
  UiKit::OwnSound(*buy);
  PriceTag(buy->GetTransform(), kUpgradePrice);
  OnClick(*buy, Call(upgrade, &UpgradeManager::OnUpgradeClick));
  engine::ui::Button* free = FreeCoinButton(c, kBottom, {0, 95});
  OnClick(*free, Call(upgrade, &UpgradeManager::OnFreeCoinBtnClick));

  // The same constant as on the price tag above, so the amount asked matches the amount shown.
  upgrade->CoinNeed = kUpgradePrice;
  upgrade->UpgradeHint = upgradeHint;
  // This panel has its own notice, separate from the shop's. It is created last among the panel's
  // children, so it draws over the card without being moved.
  upgrade->NotEoughCoinGM = NotEnoughNotice(t);
}

}  // namespace game
