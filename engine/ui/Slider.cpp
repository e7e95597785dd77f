/*
 * Sends value changes from code and pointer alike through Set, which limits the value, updates the
 * visuals and then tells listeners. A pointer position is first mapped into the track's space,
 * then to a fraction along it, then to a value. Fill and handle are placed by anchors alone, so
 * they follow a resized track at the next layout.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Slider::SetRange(float min, float max) {
  // The negated test also refuses NaN bounds, since comparisons with NaN are false. Equal bounds
  // pass. The clamp in Set relies on this order.
  if (!(max >= min))
    throw std::invalid_argument("slider range [" + std::to_string(min) + ", " + std::to_string(max) +
                                "]: the maximum is below the minimum");
  min_ = min;
  max_ = max;
  // A narrower range can change the value and notify listeners: 8 in 0..10 becomes 5 in 0..5.
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
}

void Slider::SetValue(float value) {
  Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
  Set(value, false);
}

float Slider::NormalizedValue() const {
  // A range of zero length reads as 0 instead of dividing by zero.
  return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
}

void Slider::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill) {
  fill_ = fill;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
  handle_ = handle;
  UpdateVisuals();
}

void Slider::PointerDown(Vec2 screenPoint) {
  Selectable::PointerDown(screenPoint);
  SetFromScreenPoint(screenPoint);
}

// A slider keeps following the finger that grabbed it, over it or not.
void Slider::PointerMove(Vec2 screenPoint, bool) {
  // Passing true keeps the pressed tint while the finger is off the slider.
  Selectable::PointerMove(screenPoint, true);
  SetFromScreenPoint(screenPoint);
}

void Slider::Set(float value, bool notify) {
  float v = std::clamp(value, min_, max_);
  if (wholeNumbers_) v = std::round(v);
  bool changed = v != value_;
  value_ = v;
  // Runs even for an unchanged value, because a new range moves its fraction: 5 is half of 0..10
  // but a quarter of 0..20. It also comes before the event, so listeners find the visuals up to
  // date.
  UpdateVisuals();
  if (changed && notify) onValueChanged_.Invoke(value_);
}

void Slider::SetFromScreenPoint(Vec2 screenPoint) {
  // Tested on each pointer call, so a slider disabled in mid-drag stops following the finger.
  if (!IsInteractive()) return;
  // The track is the fill's parent when there is a fill, else the slider itself.
  RectTransform* track = GetGameObject().GetComponent<RectTransform>();
  // The fill cannot be the track itself, as its own length changes with the value.
  if (RectTransform* fill = fill_.Get(); fill && fill->GetTransform().Parent())
    if (auto* parent = fill->GetTransform().Parent()->GetGameObject().GetComponent<RectTransform>())
      track = parent;
  if (!track) return;
  auto inverse = track->LocalToScreen().Inverse();
  if (!inverse) return;
  Vec2 local = inverse->Apply(screenPoint);
  Rect r = track->LocalRect();
  // On a 200 wide track with a centred pivot r.x is -100, so local x 50 gives 150 / 200 = 0.75.
  // Points past the ends are clamped below.
  float t = direction_ == Direction::LeftToRight ? (local.x - r.x) / std::max(r.width, 1e-6f)
                                                 : (local.y - r.y) / std::max(r.height, 1e-6f);
  SetNormalizedValue(std::clamp(t, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
  float t = NormalizedValue();
  bool horizontal = direction_ == Direction::LeftToRight;
  if (RectTransform* fill = fill_.Get()) {
    Vec2 min = fill->AnchorMin(), max = fill->AnchorMax();
    if (horizontal) {
      // Only the anchors along the slider's direction change; those across it stay as they were
      // set up.
      fill->SetAnchors({0, min.y}, {t, max.y});
    } else {
      fill->SetAnchors({min.x, 0}, {max.x, t});
    }
  }
  if (RectTransform* handle = handle_.Get()) {
    Vec2 min = handle->AnchorMin(), max = handle->AnchorMax();
    if (horizontal) {
      // Both anchors sit at t, so the handle moves without being stretched.
      handle->SetAnchors({t, min.y}, {t, max.y});
    } else {
      handle->SetAnchors({min.x, t}, {max.x, t});
    }
  }
}

}  // namespace engine::ui
