/*
 * Tests the slider and the scroll view both through their setters and through simulated touches.
 * The slider clamps its value, reports changes to listeners and shows the value through the right
 * anchor of its fill. The scroll view moves its content between position 1 at the top and 0 at the
 * bottom, and has to tell a drag from a tap on the buttons inside it. Touch points are given in
 * canvas units from the centre and converted by ToScreen, at 2/3 pixel per unit.
 */
#include <gtest/gtest.h>

#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Vec2;
using namespace engine::ui;

namespace {

class SliderScrollTest : public testsupport::UiFixture {
 protected:
  Slider* MakeSlider(Canvas& canvas) {
    RectTransform* bar = MakeRect("PowerBar", canvas, {0, 0}, {600, 60});
    bar->GetGameObject().AddComponent<Image>();
    // The area covers the bar, and the fill is anchored within the area, so an anchor of 0.25
    // means a quarter of the bar's width.
    RectTransform* area = MakeRect("FillArea", *bar, {}, {});
    area->Stretch();
    RectTransform* fill = MakeRect("Fill", *area, {}, {});
    fill->Stretch();
    fill->GetGameObject().AddComponent<Image>();
    auto* slider = bar->GetGameObject().AddComponent<Slider>();
    slider->SetFillRect(fill);
    return slider;
  }

  ScrollView* MakeList(Canvas& canvas, int items, std::vector<int>* clicks) {
    RectTransform* root = MakeRect("Scroll", canvas, {0, 0}, {600, 800});
    root->GetGameObject().AddComponent<Image>();
    RectTransform* viewport = MakeRect("Viewport", *root, {}, {});
    viewport->Stretch();
    RectTransform* content = MakeRect("Content", *viewport, {}, {0, 0});
    auto* grid = content->GetGameObject().AddComponent<GridLayout>();
    grid->SetCellSize({500, 180});
    grid->SetSpacing({0, 20});
    grid->SetPadding(0, 0);
    // The listeners keep this pointer and write through it on a click, so the caller's vector must
    // outlive the taps. It gets its size here, before a click can index it.
    clicks->assign(items, 0);
    for (int i = 0; i < items; ++i)
      MakeButton("Item" + std::to_string(i), *content, {}, {}, nullptr)->OnClick().AddListener([clicks, i] {
        ++(*clicks)[i];
      });
    auto* scroll = root->GetGameObject().AddComponent<ScrollView>();
    scroll->Setup(viewport, content);
    // One frame lets the grid size its content. The content starts with height 0, so the scroll
    // range is not meaningful before that.
    Frames(1);
    return scroll;
  }
};

TEST_F(SliderScrollTest, SliderClampsItsValueAndSizesItsFill) {
  Slider* slider = MakeSlider(*MakeCanvas());
  std::vector<float> heard;
  slider->OnValueChanged().AddListener([&](float v) { heard.push_back(v); });
  slider->SetRange(0, 200);
  slider->SetValue(50);
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.25f);
  EXPECT_FLOAT_EQ(slider->FillRect()->AnchorMax().x, 0.25f);
  slider->SetValue(500);
  EXPECT_FLOAT_EQ(slider->Value(), 200);
  // 500 was already clamped to 200, so setting 200 changes nothing and stays silent. The -3 after
  // it is clamped to 0 and is heard as 0.
  slider->SetValue(200);
  slider->SetValue(-3);
  EXPECT_FLOAT_EQ(slider->Value(), 0);
  EXPECT_EQ(heard, (std::vector<float>{50, 200, 0})) << "only real changes are heard";
  slider->SetWholeNumbers(true);
  // Rounds 10.6 to 11 and skips the listeners, so the count of heard values stays at three.
  slider->SetValueWithoutNotify(10.6f);
  EXPECT_FLOAT_EQ(slider->Value(), 11);
  EXPECT_EQ(heard.size(), 3u);
  Frames(1);
  // The bar is 600 units or 400 pixels wide, and 11 / 200 of that is 22 pixels.
  EXPECT_NEAR(slider->FillRect()->ScreenBounds().width, 600 * 2.0f / 3 * 11 / 200, 1e-3);
}

TEST_F(SliderScrollTest, SliderRefusesAnInvertedRangeAndKeepsItsState) {
  Slider* slider = MakeSlider(*MakeCanvas());
  slider->SetRange(0, 10);
  slider->SetValue(4);
  try {
    // The refusal has to come before any member is written; the old maximum and value are checked
    // afterwards.
    slider->SetRange(5, 1);
    FAIL() << "an inverted range must be refused";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("maximum is below the minimum"), std::string::npos) << e.what();
  }
  EXPECT_FLOAT_EQ(slider->MaxValue(), 10);
  EXPECT_FLOAT_EQ(slider->Value(), 4);
}

TEST_F(SliderScrollTest, DraggingAnInteractableSliderSetsItsValue) {
  Slider* slider = MakeSlider(*MakeCanvas());
  // The bar runs from -300 to 300, so -150 is a quarter of the way along. The later move goes to y
  // = 300, far off the 60-unit bar, and only its x counts.
  Down(ToScreen({-150, 0}));
  EXPECT_NEAR(slider->Value(), 0.25f, 1e-3);
  MoveTo(ToScreen({150, 300}));
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-3) << "the grabbing finger keeps control off the bar";
  Up(ToScreen({150, 300}));
  slider->SetInteractable(false);
  Tap(ToScreen({-300, 0}));
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-3) << "a display-only bar ignores the finger";
}

TEST_F(SliderScrollTest, NormalizedPositionRunsFromTopToBottom) {
  std::vector<int> clicks;
  ScrollView* scroll = MakeList(*MakeCanvas(), 10, &clicks);
  // Ten items and nine gaps make 1980 units; less the 800 of the viewport, 1180 are left to
  // scroll.
  ASSERT_FLOAT_EQ(scroll->ScrollRange(), 10 * 180 + 9 * 20 - 800);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(scroll->Content()->AnchoredPosition().y, 1180);
  scroll->SetVerticalNormalizedPosition(0.6f);
  // The offset grows as the position falls: (1 - 0.6) × 1180 = 472.
  EXPECT_NEAR(scroll->Content()->AnchoredPosition().y, 0.4f * 1180, 1e-3);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.6f, 1e-5);
  scroll->SetVerticalNormalizedPosition(1.7f);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);

  // At the bottom, the last item is in view and takes taps; the first is clipped away.
  scroll->SetVerticalNormalizedPosition(0);
  // The frame applies the new offset before the taps are tested against the items.
  Frames(1);
  Tap(ToScreen({0, -400 + 90}));
  EXPECT_EQ(clicks[9], 1);
  Tap(ToScreen({0, 400 - 90}));
  EXPECT_EQ(clicks[0], 0);
  // The tapped point is 90 below the viewport's top, so 1180 + 90 = 1270 down the content. Items
  // start every 200 units, and item 6 covers 1200 to 1380.
  EXPECT_EQ(clicks[6], 1) << "the item showing at the top is item 6";
}

TEST_F(SliderScrollTest, ListShorterThanItsViewportDoesNotMove) {
  std::vector<int> clicks;
  ScrollView* scroll = MakeList(*MakeCanvas(), 2, &clicks);
  // Two items take 2 × 180 + 20 = 380 units, less than the viewport's 800. The range is held at 0,
  // and the position then reads 1 whatever is set.
  EXPECT_FLOAT_EQ(scroll->ScrollRange(), 0);
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
  EXPECT_FLOAT_EQ(scroll->Content()->AnchoredPosition().y, 0);
}

TEST_F(SliderScrollTest, DragScrollsTheListInsteadOfClickingAnItem) {
  std::vector<int> clicks;
  ScrollView* scroll = MakeList(*MakeCanvas(), 10, &clicks);
  Vec2 start = ToScreen({0, 0});
  Down(start);
  // Small steps cross the drag threshold on the way, and the content still has to follow the whole
  // distance from the press.
  for (int i = 1; i <= 10; ++i) MoveTo({start.x, start.y + i * 20.0f});
  // 200 pixels up at 2/3 pixel per unit pull the list 300 units towards its end.
  EXPECT_NEAR(scroll->Content()->AnchoredPosition().y, 300, 1e-2);
  Up({start.x, start.y + 200});
  for (int c : clicks) EXPECT_EQ(c, 0);
  EXPECT_GT(scroll->Velocity(), 0) << "a flick carries on";
  // Enough frames for the flick to die out; the content must have gone on past the 300 units of
  // the drag itself.
  Frames(300);
  EXPECT_GT(scroll->Content()->AnchoredPosition().y, 300.5f);
  EXPECT_FLOAT_EQ(scroll->Velocity(), 0) << "and comes to rest";
  float rest = scroll->Content()->AnchoredPosition().y;

  // A drag far past the end stops at the end.
  Down(start);
  // 3000 pixels are 4500 units, well over the 1180 there are to scroll.
  MoveTo({start.x, start.y + 3000});
  Up({start.x, start.y + 3000});
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
  EXPECT_GT(rest, 0);

  // A short wobble under the threshold is still a tap.
  scroll->SetVerticalNormalizedPosition(1);
  Frames(1);
  Down(ToScreen({0, 400 - 90}));
  // Four units each way come to under four pixels, so the press stays a tap and the list does not
  // take it over.
  MoveTo(ToScreen({4, 400 - 86}));
  Up(ToScreen({4, 400 - 86}));
  EXPECT_EQ(clicks[0], 1);
}

}  // namespace
