/*
 * Places active child rects as fixed-size cells, filling a row from left to right before starting
 * the next one below. Arrange collects the cells first because their number decides its own height
 * through HeightFor. It then writes only layout data, so the cells' Transforms move when the
 * layout is next applied.
 */
#include "engine/ui/GridLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

float GridLayout::HeightFor(int count) const {
  // Rounds up so that a part-filled row counts: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
  int rows = (count + columns_ - 1) / columns_;
  float body = rows > 0 ? rows * cellSize_.y + (rows - 1) * spacing_.y : 0;
  return paddingTop_ + body + paddingBottom_;
}

void GridLayout::Arrange() {
  auto* self = GetGameObject().GetComponent<RectTransform>();
  if (!self) return;
  std::vector<RectTransform*> cells;
  for (Transform* child : GetTransform().Children())
    if (auto* rt = child->GetGameObject().GetComponent<RectTransform>();
        rt && child->GetGameObject().ActiveSelf())
      cells.push_back(rt);
  if (fitHeight_) {
    Vec2 size = self->SizeDelta();
    // Only the part of the height the anchors do not give is ours to set.
    float anchored = self->Size().y - size.y;
    self->SetSizeDelta({size.x, HeightFor(static_cast<int>(cells.size())) - anchored});
  }
  float rowWidth = columns_ * cellSize_.x + (columns_ - 1) * spacing_.x;
  for (size_t i = 0; i < cells.size(); ++i) {
    int row = static_cast<int>(i) / columns_, column = static_cast<int>(i) % columns_;
    RectTransform* cell = cells[i];
    cell->SetAnchor({0.5f, 1});
    cell->SetPivot({0.5f, 0.5f});
    cell->SetSizeDelta(cellSize_);
    // Measured from the top centre anchor to the cell's centre: two 200 wide columns spaced by 20
    // make a 420 wide row, with centres at -110 and 110.
    float x = -rowWidth * 0.5f + cellSize_.x * 0.5f + column * (cellSize_.x + spacing_.x);
    float y = -paddingTop_ - cellSize_.y * 0.5f - row * (cellSize_.y + spacing_.y);
    cell->SetAnchoredPosition({x, y});
  }
}

}  // namespace engine::ui
