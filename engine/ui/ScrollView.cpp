/*
 * Scrolls by moving the content's anchored y between 0 and ScrollRange; after Setup, changes go
 * through SetOffset, which clamps them. Drag moves the content at once and sums the movement,
 * Update turns that sum into a velocity, and once the finger is gone Update glides on it. Without
 * a viewport and content nothing moves.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
constexpr float kDecelerationRate = 0.135f;  // velocity kept after one second of gliding
constexpr float kStopSpeed = 1;
}  // namespace

void ScrollView::Setup(RectTransform* viewport, RectTransform* content) {
  viewport_ = viewport;
  content_ = content;
  if (viewport && !viewport->GetGameObject().GetComponent<RectMask>())
    viewport->GetGameObject().AddComponent<RectMask>();
  if (content) {
    float height = content->SizeDelta().y;
    // With the anchors on the viewport's top edge and the pivot on the content's own, the anchored
    // y is the scroll distance itself. This needs the content to be a direct child of the
    // viewport.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, height});
    content->SetAnchoredPosition({0, 0});
  }
}

float ScrollView::ScrollRange() const {
  RectTransform* viewport = viewport_.Get();
  RectTransform* content = content_.Get();
  if (!viewport || !content) return 0;
  return std::max(0.0f, content->Size().y - viewport->Size().y);
}

float ScrollView::Offset() const {
  RectTransform* content = content_.Get();
  return content ? content->AnchoredPosition().y : 0;
}

void ScrollView::SetOffset(float offset) {
  RectTransform* content = content_.Get();
  if (!content) return;
  float clamped = std::clamp(offset, 0.0f, ScrollRange());
  // Reaching either end drops the velocity, so a glide stops there.
  if (clamped != offset) velocity_ = 0;
  content->SetAnchoredPosition({content->AnchoredPosition().x, clamped});
}

float ScrollView::VerticalNormalizedPosition() const {
  float range = ScrollRange();
  // A list that fits reads as 1, the top. With a range of 400, offset 100 reads as 0.75.
  return range > 0 ? 1 - std::clamp(Offset() / range, 0.0f, 1.0f) : 1;
}

void ScrollView::SetVerticalNormalizedPosition(float position) {
  SetOffset((1 - std::clamp(position, 0.0f, 1.0f)) * ScrollRange());
}

void ScrollView::BeginDrag() {
  dragging_ = true;
  velocity_ = 0;
  dragAccumulated_ = 0;
}

void ScrollView::Drag(Vec2 screenDelta) {
  RectTransform* viewport = viewport_.Get();
  if (!dragging_ || !viewport) return;
  // Converts pixels to reference units: at 2 pixels per unit, a 30 pixel move scrolls by 15.
  float pixelsPerUnit = viewport->LocalToScreen().ScaleY();
  if (pixelsPerUnit <= 0) return;
  float delta = screenDelta.y / pixelsPerUnit;  // a finger moving up pulls the list's end into view
  SetOffset(Offset() + delta);
  dragAccumulated_ += delta;
}

// Leaves the velocity as the last Update set it, for the glide to start from.
void ScrollView::EndDrag() {
  dragging_ = false;
}

void ScrollView::Update() {
  float dt = Time::UnscaledDeltaTime();
  // Averaging with the old velocity evens out uneven frames: from rest, 10 units in 0.02 s give
  // 250 per second, not 500. A finger held still halves it each frame, so a release after a pause
  // hardly glides.
  if (dragging_) {
    // The drag's speed over this frame is what a flick carries on with.
    if (dt > 0) velocity_ = velocity_ * 0.5f + dragAccumulated_ / dt * 0.5f;
    dragAccumulated_ = 0;
  } else if (inertia_ && std::fabs(velocity_) > kStopSpeed && dt > 0) {
    // The power of dt makes the slowdown independent of frame rate: two half-second steps keep the
    // same 0.135 as one full second.
    velocity_ *= std::pow(kDecelerationRate, dt);
    SetOffset(Offset() + velocity_ * dt);
  } else {
    velocity_ = 0;
  }
  SetOffset(Offset());  // the content may have shrunk
}

}  // namespace engine::ui
