/*
 * Drives the UI event system with synthetic touches and checks which button clicks, what is
 * selected and which tint shows. Each test builds a small canvas through the fixture, turns
 * reference units into pixels with ToScreen and sends presses, moves and releases. Each of these
 * queues one event and runs one frame, so its effect can be checked on the next line. The click
 * counters are locals that the listeners write to, so they must outlive the touches.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Vec2;
using namespace engine::ui;

namespace {

class UiEventTest : public testsupport::UiFixture {};

TEST_F(UiEventTest, ClickIsDeliveredOnReleaseOverTheSameElement) {
  Canvas* canvas = MakeCanvas();
  int clicks = 0;
  // On the 720×1280 screen a unit is 2/3 px, so this button covers 200×80 px around pixel (360,
  // 640).
  MakeButton("Play", *canvas, {0, 0}, {300, 120}, &clicks);
  Vec2 centre = ToScreen({0, 0});

  Down(centre);
  EXPECT_EQ(clicks, 0) << "a press alone is no click";
  Frames(3);
  Up(centre);
  EXPECT_EQ(clicks, 1);
  Frames(2);
  EXPECT_EQ(clicks, 1) << "one release, one click";
}

// A spans x from -400 to -200 and B from 200 to 400, so a finger can leave one and reach the
// other. The stop at (0, 500) lies over neither, as both end at y = 100.
TEST_F(UiEventTest, ReleaseAwayFromThePressedElementIsNoClick) {
  Canvas* canvas = MakeCanvas();
  int a = 0, b = 0;
  MakeButton("A", *canvas, {-300, 0}, {200, 200}, &a);
  MakeButton("B", *canvas, {300, 0}, {200, 200}, &b);

  Down(ToScreen({-300, 0}));
  MoveTo(ToScreen({300, 0}));
  Up(ToScreen({300, 0}));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0) << "a click needs the press too";

  Down(ToScreen({-300, 0}));
  MoveTo(ToScreen({0, 500}));
  MoveTo(ToScreen({-300, 0}));
  Up(ToScreen({-300, 0}));
  EXPECT_EQ(a, 1) << "coming back over the element before release still clicks";
}

TEST_F(UiEventTest, TopmostElementWins) {
  Canvas* low = MakeCanvas("Low", 0);
  int under = 0, over = 0, otherCanvas = 0;
  Button* first = MakeButton("Under", *low, {0, 0}, {300, 300}, &under);
  MakeButton("Over", *low, {50, 0}, {300, 300}, &over);

  // Under spans x from -150 to 150 and Over from -100 to 200, so x = 20 is inside both and only
  // the drawing order can decide.
  Tap(ToScreen({20, 0}));
  EXPECT_EQ(over, 1) << "the later sibling draws on top";
  EXPECT_EQ(under, 0);

  first->GetTransform().SetAsLastSibling();
  Tap(ToScreen({20, 0}));
  EXPECT_EQ(under, 1) << "moving it last brings it on top";

  // A canvas made earlier but with a higher sort order covers the first one.
  Canvas* high = MakeCanvas("High", 5);
  MakeButton("OnHigh", *high, {0, 0}, {100, 100}, &otherCanvas);
  // The centre lies inside all three buttons. Order 5 puts High above Low's 0, and the later -1
  // puts it below, where Under, still the last sibling in Low, gets the tap.
  Tap(ToScreen({0, 0}));
  EXPECT_EQ(otherCanvas, 1);
  EXPECT_EQ(under, 1);
  high->SetSortOrder(-1);
  Tap(ToScreen({0, 0}));
  EXPECT_EQ(under, 2);
}

TEST_F(UiEventTest, InputBlockerSwallowsEveryPress) {
  Canvas* canvas = MakeCanvas();
  int clicks = 0;
  MakeButton("Reward", *canvas, {0, 0}, {300, 120}, &clicks);
  RectTransform* blocker = MakeRect("Blocker", *canvas, {}, {});
  blocker->Stretch();
  blocker->GetGameObject().AddComponent<Image>()->SetColor(engine::Color::Clear());

  Down(ToScreen({0, 0}));
  EXPECT_TRUE(events.IsPointerOverUI(0)) << "a transparent blocker still counts as UI";
  Up(ToScreen({0, 0}));
  EXPECT_EQ(clicks, 0);
  // Pixel (5, 5) is far outside the button, which starts at x = 260, so only the stretched blocker
  // can be hit there. The same point is therefore free once the blocker is inactive.
  EXPECT_TRUE(EventSystem::IsPointOverUI({5, 5})) << "it covers the whole screen";

  blocker->GetGameObject().SetActive(false);
  Tap(ToScreen({0, 0}));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(EventSystem::IsPointOverUI({5, 5}));
}

TEST_F(UiEventTest, InactiveOrDisabledElementsTakeNoInput) {
  Canvas* canvas = MakeCanvas();
  int below = 0, clicks = 0;
  MakeButton("Below", *canvas, {0, 0}, {400, 400}, &below);
  // The panel has no graphic of its own, so hiding it matters only through the button inside. With
  // that button out of the way, taps reach Below.
  RectTransform* panel = MakeRect("Panel", *canvas, {}, {400, 400});
  Button* button = MakeButton("Button", *panel, {0, 0}, {400, 400}, &clicks);
  Vec2 centre = ToScreen({0, 0});

  panel->GetGameObject().SetActive(false);
  Tap(centre);
  EXPECT_EQ(clicks, 0) << "an inactive parent hides its children from input";
  EXPECT_EQ(below, 1);

  panel->GetGameObject().SetActive(true);
  button->GetGameObject().GetComponent<Image>()->SetEnabled(false);
  Tap(centre);
  EXPECT_EQ(clicks, 0) << "a disabled graphic is no target";
  EXPECT_EQ(below, 2);

  // Each step restores the previous condition first, so one cause is tested at a time. From here
  // on the image is a target again and keeps the tap from Below, whose count stays at 2.
  button->GetGameObject().GetComponent<Image>()->SetEnabled(true);
  button->SetInteractable(false);
  Tap(centre);
  EXPECT_EQ(clicks, 0) << "a non-interactable button swallows without clicking";
  EXPECT_EQ(below, 2);
  EXPECT_EQ(button->TargetGraphic()->Tint(), button->GetColors().disabled);

  button->SetInteractable(true);
  button->SetEnabled(false);
  Tap(centre);
  EXPECT_EQ(clicks, 0) << "a disabled button component takes no clicks";
  EXPECT_EQ(below, 2);
}

TEST_F(UiEventTest, ElementsScaledToNothingOrNotTargetsLetPressesThrough) {
  Canvas* canvas = MakeCanvas();
  int below = 0, folded = 0;
  MakeButton("Below", *canvas, {0, 0}, {400, 400}, &below);
  Button* sw = MakeButton("Switch", *canvas, {0, 0}, {400, 400}, &folded);
  sw->GetTransform().SetLocalScale({0, 0, 0});
  Tap(ToScreen({0, 0}));
  EXPECT_EQ(below, 1);

  // Half of 400 units leaves a hit area from -100 to 100. A tap at x = 150 misses it but is still
  // within Below's 200, while x = 90 hits the switch.
  sw->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  Tap(ToScreen({150, 0}));
  EXPECT_EQ(below, 2) << "half scale halves the hit area";
  Tap(ToScreen({90, 0}));
  EXPECT_EQ(folded, 1);

  // Added last, the label lies over both buttons, so the tap can reach the switch only by passing
  // through the text.
  RectTransform* label = MakeRect("Label", *canvas, {}, {400, 400});
  label->GetGameObject().AddComponent<Text>()->SetText("Tap");
  Tap(ToScreen({0, 0}));
  EXPECT_EQ(folded, 2) << "texts are no raycast targets by default";
}

TEST_F(UiEventTest, PressSelectsAndPressOnNothingClearsTheSelection) {
  Canvas* canvas = MakeCanvas();
  Button* button = MakeButton("Gun", *canvas, {0, 0}, {200, 200}, nullptr);
  // The art is a child drawn over the button's middle, so the press lands on an object without a
  // Button and the selection has to come from its parent.
  RectTransform* art = MakeRect("Art", *button, {}, {100, 100});
  art->GetGameObject().AddComponent<Image>();
  RectTransform* plain = MakeRect("Plain", *canvas, {0, 400}, {200, 200});
  plain->GetGameObject().AddComponent<Image>();

  EXPECT_EQ(events.SelectedObject(), nullptr);
  Tap(ToScreen({0, 0}));
  EXPECT_EQ(events.SelectedObject(), &button->GetGameObject())
      << "a press on a child image selects the button";
  Tap(ToScreen({0, 400}));
  EXPECT_EQ(events.SelectedObject(), nullptr) << "an element that is not selectable clears it";
  // Selecting the button again gives the next tap something to clear. That tap at {5, 5} is in
  // screen pixels, not reference units.
  Tap(ToScreen({0, 0}));
  Tap({5, 5});
  EXPECT_EQ(events.SelectedObject(), nullptr) << "so does a press on nothing";
}

TEST_F(UiEventTest, PointerOverUiIsTrackedPerFinger) {
  Canvas* canvas = MakeCanvas();
  MakeButton("Pause", *canvas, {0, 0}, {200, 200}, nullptr);
  Down(ToScreen({0, 0}), 0);
  // The second finger goes down while the first is still held, so both must be kept apart by their
  // ids. Pixel (10, 10) is outside the button, which reaches about 67 px from the centre.
  Down({10, 10}, 1);
  EXPECT_TRUE(events.IsPointerOverUI(0));
  EXPECT_FALSE(events.IsPointerOverUI(1));
  EXPECT_FALSE(events.IsPointerOverUI(7)) << "an unknown finger is over nothing";
  MoveTo(ToScreen({0, 0}), 1);
  EXPECT_TRUE(events.IsPointerOverUI(1));
  Up(ToScreen({0, 0}), 0);
  Up(ToScreen({0, 0}), 1);
  Frames(1);
  EXPECT_FALSE(events.IsPointerOverUI(0)) << "a lifted finger is forgotten";
}

TEST_F(UiEventTest, PressedTintShowsWhileHeldOverTheButton) {
  Canvas* canvas = MakeCanvas();
  Button* button = MakeButton("Shop", *canvas, {0, 0}, {200, 200}, nullptr);
  Graphic* g = button->TargetGraphic();
  Down(ToScreen({0, 0}));
  // The tint is compared exactly after a single frame, so it has to reach its final colour at
  // once, without a gradual fade.
  EXPECT_EQ(g->Tint(), button->GetColors().pressed);
  MoveTo(ToScreen({0, 600}));
  EXPECT_EQ(g->Tint(), button->GetColors().normal) << "sliding off shows it would not click";
  MoveTo(ToScreen({0, 0}));
  EXPECT_EQ(g->Tint(), button->GetColors().pressed);
  Up(ToScreen({0, 0}));
  EXPECT_EQ(g->Tint(), button->GetColors().normal);
}

TEST_F(UiEventTest, ListenersAddedWhileClickingRunFromTheNextClick) {
  Canvas* canvas = MakeCanvas();
  Button* button = MakeButton("Claim", *canvas, {0, 0}, {200, 200}, nullptr);
  int first = 0, late = 0;
  // Every click adds one more late listener. The first tap gives first = 1 and late = 0; the
  // second runs the one added before it, giving first = 2 and late = 1, and adds another. After
  // the removal a third tap changes nothing.
  button->OnClick().AddListener([&] {
    ++first;
    button->OnClick().AddListener([&] { ++late; });
  });
  Tap(ToScreen({0, 0}));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(late, 0);
  Tap(ToScreen({0, 0}));
  EXPECT_EQ(late, 1);
  button->OnClick().RemoveAllListeners();
  Tap(ToScreen({0, 0}));
  EXPECT_EQ(first, 2);
}

TEST_F(UiEventTest, ButtonDestroyedByItsOwnClickIsSafe) {
  Canvas* canvas = MakeCanvas();
  Button* button = MakeButton("Once", *canvas, {0, 0}, {200, 200}, nullptr);
  int clicks = 0;
  button->OnClick().AddListener([&] {
    ++clicks;
    // The button goes away while its own click event is still calling listeners. The second tap
    // must find nothing at that place, so the count stays at 1.
    engine::Destroy(&button->GetGameObject());
  });
  Tap(ToScreen({0, 0}));
  Tap(ToScreen({0, 0}));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(EventSystem::IsPointOverUI(ToScreen({0, 0})));
}

}  // namespace
