/*
 * Checks the canvas layout in numbers: how a screen size becomes a scale factor, how anchors,
 * pivots and stretching place a rectangle, and how a grid arranges its children. Positions are set
 * in reference units and read back as screen pixels with the origin at the lower left and y
 * upwards. Layout happens in UpdateLayout or during a frame, so bounds are read only after one of
 * them has run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/GridLayout.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Vec2;
using namespace engine::ui;

namespace {

class CanvasLayoutTest : public testsupport::UiFixture {};

struct ScaleCase {
  int width, height;
  float match;
  float scale;
};

TEST_F(CanvasLayoutTest, ScalesFromTheReferenceResolutionToTheScreen) {
  Canvas* canvas = MakeCanvas();
  // The expected factor is (width / 1080)^(1 - match) × (height / 1920)^match. For 1080x960 at 0.5
  // that is 1 × √0.5, about 0.707, where a plain average of the two ratios would give 0.75.
  const ScaleCase cases[] = {
      {1080, 1920, 0.5f, 1},
      {720, 1280, 0.5f, 2.0f / 3},
      {1440, 2560, 0.0f, 4.0f / 3},
      {1080, 960, 0.0f, 1},
      {1080, 960, 1.0f, 0.5f},
      {1080, 960, 0.5f, std::sqrt(0.5f)},
      {2160, 1920, 0.5f, std::sqrt(2.0f)},
  };
  for (const ScaleCase& c : cases) {
    canvas->SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas->ScaleFactorFor(static_cast<float>(c.width), static_cast<float>(c.height)), c.scale,
                1e-5f)
        << c.width << "x" << c.height << " match " << c.match;
  }
}

TEST_F(CanvasLayoutTest, CanvasCoversTheScreenAndMapsReferenceUnitsToPixels) {
  engine::Screen::SetSize(1080, 960);
  Canvas* canvas = MakeCanvas();
  canvas->SetMatchWidthOrHeight(0);  // width fits: 1 pixel per unit, 960 units high
  // The pivot is the element's own top right corner, so the offset is measured from there: right
  // edge 1080 - 20 = 1060, top edge 960 - 30 = 930.
  RectTransform* corner = MakeRect("TopRight", *canvas, {-20, -30}, {100, 50});
  corner->SetAnchor({1, 1});
  corner->SetPivot({1, 1});
  RectTransform* fill = MakeRect("Fill", *canvas, {}, {});
  // The margins are left, bottom, right and top: the right edge is 1080 - 30 = 1050 and the top
  // edge 960 - 40 = 920.
  fill->Stretch(10, 20, 30, 40);
  canvas->UpdateLayout();

  EXPECT_FLOAT_EQ(canvas->GetGameObject().GetComponent<RectTransform>()->Size().y, 960);
  Rect r = corner->ScreenBounds();
  EXPECT_NEAR(r.XMax(), 1060, 1e-3);
  EXPECT_NEAR(r.YMax(), 930, 1e-3);
  EXPECT_NEAR(r.width, 100, 1e-3);
  Rect f = fill->ScreenBounds();
  EXPECT_NEAR(f.x, 10, 1e-3);
  EXPECT_NEAR(f.y, 20, 1e-3);
  EXPECT_NEAR(f.XMax(), 1050, 1e-3);
  EXPECT_NEAR(f.YMax(), 920, 1e-3);
  // The object's world position is its pivot's screen point.
  engine::Vec3 p = corner->GetTransform().Position();
  EXPECT_NEAR(p.x, 1060, 1e-3);
  EXPECT_NEAR(p.y, 930, 1e-3);

  // A resized window moves anchored elements with their anchors.
  engine::Screen::SetSize(1080, 1920);
  canvas->UpdateLayout();
  // The top anchor is now at 1920, and the same offset of 30 gives 1890.
  EXPECT_NEAR(corner->ScreenBounds().YMax(), 1890, 1e-3);
}

TEST_F(CanvasLayoutTest, PositionSetThroughTheTransformIsKeptByTheLayout) {
  Canvas* canvas = MakeCanvas();
  RectTransform* coin = MakeRect("Coin", *canvas, {0, 0}, {80, 80});
  RectTransform* target = MakeRect("Target", *canvas, {300, 800}, {80, 80});
  // The first frame lays the canvas out, so the target has a world position to copy.
  Frames(1);
  // A coin flight moves the coin's world position to the target's, as a position tween does.
  coin->GetTransform().SetPosition(target->GetTransform().Position());
  // The frames would put the coin back at (0, 0) if the layout only wrote positions. It has to
  // take the moved transform over into the anchored position, which equals the target's because
  // both share a parent and anchors.
  Frames(2);
  EXPECT_NEAR(coin->AnchoredPosition().x, 300, 1e-3);
  EXPECT_NEAR(coin->AnchoredPosition().y, 800, 1e-3);
  EXPECT_NEAR(coin->GetTransform().Position().x, target->GetTransform().Position().x, 1e-3);
}

TEST_F(CanvasLayoutTest, ScaleAndChildrenByIndexWorkOnUiObjects) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("Panel", *canvas, {0, 0}, {600, 600});
  RectTransform* first = MakeRect("First", *panel, {-200, 0}, {100, 100});
  MakeRect("Second", *panel, {200, 0}, {100, 100});
  // Child indices follow the order in which the children were made.
  EXPECT_EQ(panel->GetTransform().GetChild(0), &first->GetTransform());
  panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  canvas->UpdateLayout();
  // The child sits 200 units left of the panel's centre, halved by the panel's scale, at 2/3 px per unit.
  EXPECT_NEAR(first->GetTransform().Position().x, 360 - 200 * 0.5f * 2 / 3, 1e-3);
  EXPECT_NEAR(first->ScreenBounds().width, 100 * 0.5f * 2 / 3, 1e-3);
}

TEST_F(CanvasLayoutTest, GridPlacesActiveChildrenInRowsAndFitsItsHeight) {
  Canvas* canvas = MakeCanvas();
  RectTransform* content = MakeRect("Content", *canvas, {}, {900, 0});
  auto* grid = content->GetGameObject().AddComponent<GridLayout>();
  grid->SetColumns(3);
  grid->SetCellSize({200, 220});
  grid->SetSpacing({30, 40});
  grid->SetPadding(10, 10);
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 7; ++i) cells.push_back(MakeRect("Item" + std::to_string(i), *content, {}, {1, 1}));
  // Hiding an item in the middle tells skipping from leaving a hole: item 5 becomes the fifth
  // active cell, in row 1 and column 1, where x is 0. Counting the hidden one would put it in
  // column 2, at 230.
  cells[4]->GetGameObject().SetActive(false);
  canvas->UpdateLayout();

  EXPECT_FLOAT_EQ(content->Size().y, 10 + 2 * 220 + 40 + 10) << "six active cells make two rows";
  // Three columns 200 + 30 apart are centred on the content, so their centres lie at -230, 0 and
  // 230. The first row's centre is 10 + 220 / 2 = 120 below the top edge, and the next row is 220
  // + 40 = 260 further down.
  EXPECT_FLOAT_EQ(cells[0]->AnchoredPosition().x, -230);
  EXPECT_FLOAT_EQ(cells[0]->AnchoredPosition().y, -120);
  EXPECT_FLOAT_EQ(cells[5]->AnchoredPosition().x, 0) << "the inactive cell leaves no gap";
  EXPECT_FLOAT_EQ(cells[5]->AnchoredPosition().y, -120 - 260);
}

}  // namespace
