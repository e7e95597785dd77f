#include "engine/ui/DragArea.h"

namespace engine::ui {

void DragArea::PointerDown(Vec2 screenPoint) {
  Selectable::PointerDown(screenPoint);
  last_ = screenPoint;
  dragging_ = true;
  onBegin_.Invoke();
}

void DragArea::PointerMove(Vec2 screenPoint, bool over) {
  Selectable::PointerMove(screenPoint, over);
  if (!dragging_) return;
  const Vec2 delta = screenPoint - last_;
  last_ = screenPoint;
  onDrag_.Invoke(delta);
}

void DragArea::PointerUp() {
  Selectable::PointerUp();
  if (!dragging_) return;
  dragging_ = false;
  onEnd_.Invoke();
}

// A drag cut short by the area going away still ends, so that whatever it paused goes on.
void DragArea::OnDisable() {
  Selectable::OnDisable();
  if (!dragging_) return;
  dragging_ = false;
  onEnd_.Invoke();
}

}  // namespace engine::ui
