/*
 * Follows the child indices that the game uses to reach its interface and 3D objects, and checks
 * that each ends at an object with the expected name and component. An index says nothing about
 * what it points to, so moving or inserting a child compiles cleanly while the game reads the
 * wrong object. The first two tests gather such walks as Path rows, from the canvas and from the
 * 3D stage, and hand them to ExpectReaches. The last one checks ChildIndex::Expect, which refuses
 * a misplaced child while the objects are being built.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/prefabs/ChildIndex.h"
#include "content/prefabs/RewardStage.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ChainRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/TakeNewGun.h"
#include "game/flow/UiPaths.h"
#include "game/player/RotatorD.h"
#include "game/progression/ShopPanelManager.h"
#include "game/progression/StagePaths.h"
#include "tests/game/LevelFixture.h"

using engine::ChildOf;
using engine::GameObject;
using game::StagePaths;
using game::UiManager;
using game::UiPaths;

namespace {

class UiPathsTest : public testsupport::LevelFixture {};

// Instantiated with a component type, it fits the carries field of a Path as a plain function.
template <class T>
bool Has(const GameObject& object) {
  return object.GetComponent<T>() != nullptr;
}
// For objects that only hold others, where the name is all there is to check.
bool Anything(const GameObject&) {
  return true;
}

// One finished walk: what labels it in a failure, found is the object it ended at, and name and
// carries are what that object must match.
struct Path {
  std::string what;
  GameObject* found;
  std::string name;
  std::function<bool(const GameObject&)> carries;
};

void ExpectReaches(const std::vector<Path>& paths) {
  for (const Path& path : paths) {
    SCOPED_TRACE(path.what);
    // Has to come before the dereferences below. A null object ends the whole function, so later
    // rows go unchecked, whereas a wrong name or component lets the loop go on.
    ASSERT_NE(path.found, nullptr);
    EXPECT_EQ(path.found->Name(), path.name);
    EXPECT_TRUE(path.carries(*path.found));
  }
}

// Each named index, walked from where the game starts, leads to the object the game wants there.
TEST_F(UiPathsTest, EveryNamedIndexOfTheCanvasReachesWhatTheGameReadsThere) {
  Open(1);
  GameObject* canvas = &Ui().GetGameObject();
  GameObject* newGun = ChildOf(canvas, UiPaths::kNewGunPanel);
  GameObject* power = ChildOf(Ui().UiPanel[UiManager::kInPlayPanel].Get(), UiPaths::kInPlayPowerRow);
  GameObject* win = ChildOf(Ui().UiPanel[UiManager::kWinPanel].Get(), UiPaths::kWinContent);
  GameObject* gift = Ui().UiPanel[UiManager::kGiftPanel].Get();
  GameObject* coins = ChildOf(gift, UiPaths::kGiftCoinCounter);
  // The second gameplay button; at throws if the list is shorter, instead of reading past its end.
  GameObject* super = &Ui()._gamePlayBtns.at(1)->GetGameObject();
  std::vector<Path> paths = {
      {"new-gun offer", newGun, "NewGunPanel", Has<engine::ui::Image>},
      {"offer's claim", ChildOf(newGun, UiPaths::kNewGunClaimButton), "ClaimButton", Has<engine::ui::Button>},
      {"offer's skip", ChildOf(newGun, UiPaths::kNewGunSkipButton), "SkipButton", Has<engine::ui::Button>},
      {"power row", power, "Power", Anything},
      {"power bar", ChildOf(power, UiPaths::kPowerBar), "PowerBar", Has<engine::ui::Slider>},
      {"win content", win, "Content", Anything},
      {"extra coins", ChildOf(win, UiPaths::kWinExtraCoinButton), "ExtraCoinButton", Has<engine::ui::Button>},
      {"power picture", ChildOf(super, UiPaths::kIconButtonPicture), "Icon", Has<engine::ui::Image>},
      {"gift title", ChildOf(gift, UiPaths::kGiftTitle), "Title", Has<engine::ui::Text>},
      {"gift claim", ChildOf(gift, UiPaths::kGiftClaimButton), "OpenGiftButton", Has<engine::ui::Button>},
      {"gift decline", ChildOf(gift, UiPaths::kGiftNoThanksButton), "NoThanksButton",
       Has<engine::ui::Button>},
      {"gift coins", coins, "Coins", Anything},
      {"gift coin text", ChildOf(coins, UiPaths::kGiftCoinText), "CoinText", Has<engine::ui::Text>},
  };
  // The true asks for inactive children as well, which matters because the shop is not open at
  // this point and its tabs could otherwise be missed.
  const auto tabs =
      Ui().UiPanel[UiManager::kShopPanel]->GetComponentsInChildren<game::ShopPanelManager>(true);
  ASSERT_EQ(tabs.size(), 2u);
  for (game::ShopPanelManager* tab : tabs) {
    // The first item stands for the others in its tab. The tab's name goes into each label, so a
    // failure tells which of the two tabs it came from.
    GameObject* item = ChildOf(tab->ContentGM.Get(), 0);
    GameObject* picture = ChildOf(item, UiPaths::kItemPicture);
    paths.push_back({tab->GetGameObject().Name() + " unlock",
                     ChildOf(&tab->GetGameObject(), UiPaths::kTabUnlockButton), "UnlockButton",
                     Has<engine::ui::Button>});
    paths.push_back({tab->GetGameObject().Name() + " picture", picture, "Picture", Has<engine::ui::Image>});
    paths.push_back({tab->GetGameObject().Name() + " lock", ChildOf(picture, UiPaths::kPictureLockMark),
                     "Lock", Has<engine::ui::Image>});
  }
  ExpectReaches(paths);
}

TEST_F(UiPathsTest, EveryNamedIndexOfThe3DViewsReachesWhatTheScreensReadThere) {
  Open(1);
  GameObject* stage = GameObject::Find("Shop3DItems");
  GameObject* preview = ChildOf(stage, StagePaths::kShopPreview);
  GameObject* ropes = ChildOf(preview, StagePaths::kRopePreviewParent);
  GameObject* rope = ChildOf(ropes, StagePaths::kRopePreview);
  GameObject* gift = ChildOf(stage, StagePaths::kGiftItems);
  GameObject* upgrade = ChildOf(stage, StagePaths::kUpgradeStage);
  // Built here directly for gun 3, so the test does not depend on the opened level carrying an
  // offer.
  GameObject* offer = game::RewardStage::BuildNewGunOffer(3);
  ExpectReaches({
      {"shop preview", preview, "ShopPreview", Anything},
      {"gun previews", ChildOf(preview, StagePaths::kGunPreviews), "GunPreviews", Anything},
      {"rope preview parent", ropes, "RopePreview", Anything},
      {"rope preview", rope, "RopeShowcase", Anything},
      {"preview rope", ChildOf(rope, StagePaths::kPreviewRope), "Rope", Has<engine::ChainRenderer>},
      {"preview knot", ChildOf(rope, StagePaths::kPreviewKnot), "Knot", Has<engine::MeshRenderer>},
      {"gift items", gift, "GiftItems", Anything},
      {"gift box", ChildOf(gift, StagePaths::kGiftBox), "GiftBox", Has<game::RotatorD>},
      {"opening effect", ChildOf(gift, StagePaths::kGiftOpenEffect), "OpenEffect",
       Has<engine::ParticleSystem>},
      {"celebration", ChildOf(stage, StagePaths::kCelebration), "Celebration", Anything},
      {"upgrade stage", upgrade, "UpgradeStage", Anything},
      {"upgrade effect", ChildOf(upgrade, StagePaths::kUpgradeEffect), "UpgradeEffect",
       Has<engine::ParticleSystem>},
      {"king", ChildOf(upgrade, StagePaths::kKing), "King", Has<engine::Animator>},
      {"offer's camera", ChildOf(offer, game::TakeNewGun::kOfferCamera), "OfferCamera", Has<engine::Camera>},
      {"offered gun", ChildOf(offer, game::TakeNewGun::kOfferedGun), "OfferedGun", Anything},
  });
}

// A builder that places a child anywhere but where the game reads it fails as it builds, naming the child.
TEST_F(UiPathsTest, AChildPlacedAtAnotherIndexIsRefusedByName) {
  LoadScene([](engine::Scene&) {});
  GameObject* panel = GameObject::Create("Panel");
  // Creation order sets the index: Title becomes child 0 and Button child 1. Expect hands back the
  // very object it was given, as a pointer or a reference, so a builder can wrap it around an
  // expression.
  GameObject* title = GameObject::Create("Title", &panel->GetTransform());
  GameObject* button = GameObject::Create("Button", &panel->GetTransform());
  EXPECT_EQ(game::ChildIndex::Expect(button, 1), button);
  EXPECT_EQ(&game::ChildIndex::Expect(*title, 0), title);

  struct Case {
    GameObject* child;
    int index;
    std::string message;
  };
  // Three ways to be wrong: the index of a sibling, an index past the last of the two children,
  // and an object without a parent.
  const Case cases[] = {
      {button, 0, "\"Button\" is child 1 of \"Panel\", but the game reads it as child 0"},
      {title, 2, "\"Title\" is child 0 of \"Panel\", but the game reads it as child 2"},
      {panel, 0, "\"Panel\" has no parent, but the game reads it as child 0"},
  };
  for (const Case& c : cases) {
    try {
      game::ChildIndex::Expect(c.child, c.index);
      // Reached only if Expect did not throw, so a check that silently accepts a wrong index
      // cannot pass.
      ADD_FAILURE() << c.child->Name() << " at " << c.index << " was accepted";
    } catch (const std::logic_error& e) {
      // The whole message is compared, since the names and both indices in it are what lead a
      // builder's author to the mistake.
      EXPECT_EQ(e.what(), c.message);
    }
  }
  // A reorder is caught the same way: the title moved behind the button is no longer child 0.
  title->GetTransform().SetAsLastSibling();
  EXPECT_THROW(game::ChildIndex::Expect(title, 0), std::logic_error);
}

}  // namespace
