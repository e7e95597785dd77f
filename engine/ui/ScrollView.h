#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// A vertical list: a content rect moving inside a clipping viewport. A finger drags it (a press that
// moves past the event system's drag threshold becomes a drag instead of a click), it glides on and
// slows down after a flick, and it never leaves its range. The normalized vertical position is
// 1 at the top of the list and 0 at the bottom; code sets or tweens it.
class ScrollView : public Component {
 public:
  // The viewport gets a RectMask; the content is anchored to the viewport's top, full width.
  void Setup(RectTransform* viewport, RectTransform* content);
  RectTransform* Viewport() const { return viewport_.Get(); }
  RectTransform* Content() const { return content_.Get(); }

  // How far the content can move: its height beyond the viewport's, in reference units (0 when it fits).
  float ScrollRange() const;
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float position);
  bool Inertia() const { return inertia_; }
  void SetInertia(bool inertia) { inertia_ = inertia; }
  float Velocity() const { return velocity_; }

  void BeginDrag();
  // A finger's movement in screen pixels.
  void Drag(Vec2 screenDelta);
  void EndDrag();
  bool Dragging() const { return dragging_; }
  void StopMovement() { velocity_ = 0; }

  void Update() override;

 private:
  float Offset() const;  // the content's distance below its top position
  void SetOffset(float offset);

  Handle<RectTransform> viewport_, content_;
  bool inertia_ = true;
  bool dragging_ = false;
  float velocity_ = 0;  // reference units per second, downwards positive (towards the list's end)
  float dragAccumulated_ = 0;
};

}  // namespace engine::ui
