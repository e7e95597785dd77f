#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine::ui {

// Places the active children of its object in rows of `columns` cells from the top down, centred
// horizontally, and (when fitting) sets its own height to hold them all. A vertical list is one column.
// The canvas layout pass calls Arrange before it lays out the children.
class GridLayout : public Component {
 public:
  int Columns() const { return columns_; }
  void SetColumns(int columns) { columns_ = columns < 1 ? 1 : columns; }
  Vec2 CellSize() const { return cellSize_; }
  void SetCellSize(Vec2 size) { cellSize_ = size; }
  Vec2 Spacing() const { return spacing_; }
  void SetSpacing(Vec2 spacing) { spacing_ = spacing; }
  // Space kept free above the first row and below the last.
  float PaddingTop() const { return paddingTop_; }
  float PaddingBottom() const { return paddingBottom_; }
  void SetPadding(float top, float bottom) {
    paddingTop_ = top;
    paddingBottom_ = bottom;
  }
  bool FitHeight() const { return fitHeight_; }
  void SetFitHeight(bool fit) { fitHeight_ = fit; }

  // The height the rows take, paddings included, for `count` children.
  float HeightFor(int count) const;
  void Arrange();

 private:
  int columns_ = 1;
  Vec2 cellSize_{200, 200};
  Vec2 spacing_{20, 20};
  float paddingTop_ = 20, paddingBottom_ = 20;
  bool fitHeight_ = true;
};

}  // namespace engine::ui
