#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// A bar with a value between a minimum and a maximum, shown by a fill rect that spans the fraction of
// its parent the value gives (and an optional handle at the fill's end). Dragging over it sets the value
// when it is interactable; code sets or tweens it through SetValue.
class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, BottomToTop };

  void Start() override { UpdateVisuals(); }

  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  // Refuses (std::invalid_argument) a range whose maximum is below its minimum.
  void SetRange(float min, float max);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);
  float Value() const { return value_; }
  // Clamps to the range (and rounds for whole numbers); listeners hear real changes only.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float NormalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * t); }
  UiEvent<float>& OnValueChanged() { return onValueChanged_; }

  Direction GetDirection() const { return direction_; }
  void SetDirection(Direction d);
  void SetFillRect(RectTransform* fill);
  void SetHandleRect(RectTransform* handle);
  RectTransform* FillRect() const { return fill_.Get(); }

  void PointerDown(Vec2 screenPoint) override;
  void PointerMove(Vec2 screenPoint, bool over) override;
  bool CapturesDrag() const override { return true; }

 private:
  void Set(float value, bool notify);
  void SetFromScreenPoint(Vec2 screenPoint);
  void UpdateVisuals();

  float min_ = 0, max_ = 1, value_ = 0;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
  Handle<RectTransform> fill_, handle_;
  UiEvent<float> onValueChanged_;
};

}  // namespace engine::ui
