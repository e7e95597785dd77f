#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// An element a finger drags over: it reports the start of the drag (the press), every movement while the
// finger stays down, with the movement in screen pixels, and the end (the release). Its object needs a
// raycast target graphic, which may be fully transparent.
class DragArea : public Selectable {
 public:
  UiEvent<>& OnBeginDrag() { return onBegin_; }
  UiEvent<Vec2>& OnDrag() { return onDrag_; }
  UiEvent<>& OnEndDrag() { return onEnd_; }
  bool Dragging() const { return dragging_; }

  void PointerDown(Vec2 screenPoint) override;
  void PointerMove(Vec2 screenPoint, bool over) override;
  void PointerUp() override;
  bool CapturesDrag() const override { return true; }
  void OnDisable() override;

 private:
  UiEvent<> onBegin_, onEnd_;
  UiEvent<Vec2> onDrag_;
  Vec2 last_;
  bool dragging_ = false;
};

}  // namespace engine::ui
