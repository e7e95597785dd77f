#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

// Layout data of a UI object, in the reference units of its canvas: anchors within the parent's rect
// (0..1), the pivot within its own rect, the size beyond the anchors' span and the pivot's offset from
// the anchors. Each layout pass writes the result into the object's Transform local position, so the
// object's scale, rotation, activation and children work as on any object; a change made to the local
// position in between (a position tween) is taken into the anchored position.
class RectTransform : public Component {
 public:
  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 SizeDelta() const { return sizeDelta_; }
  Vec2 AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  void SetAnchor(Vec2 both) { SetAnchors(both, both); }
  void SetPivot(Vec2 pivot) { pivot_ = pivot; }
  void SetSizeDelta(Vec2 size) { sizeDelta_ = size; }
  void SetAnchoredPosition(Vec2 position) { anchoredPosition_ = position; }
  // Fills the parent, inset by the given margins (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // The rect's size, from the parent's size and the anchors.
  Vec2 Size() const;
  // The rect in the object's own space, relative to its pivot.
  Rect LocalRect() const;
  // The pivot's position in the parent's space, relative to the parent's pivot.
  Vec2 LocalPivotPosition() const;

  // Writes the layout into the Transform (see the class comment).
  void ApplyLayout();

  // Mapping from the rect's local space to screen pixels (after the last layout pass).
  Affine2 LocalToScreen() const;
  bool ContainsScreenPoint(Vec2 screenPoint) const;
  // The screen-space bounding box of the rect.
  Rect ScreenBounds() const;

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  Vec2 anchoredPosition_{};
  std::optional<Vec2> written_;  // the local position the last layout pass wrote
};

}  // namespace engine::ui
