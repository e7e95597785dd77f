#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// A UI element the pointer works: it can be made non-interactable, and tints its target graphic while
// pressed or disabled. The event system calls the pointer hooks.
class Selectable : public Component {
 public:
  struct Colors {
    Color normal = Color::White();
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.72f, 0.72f, 0.72f, 0.6f};
  };

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Enabled, on an active object, and interactable: it reacts to the pointer.
  bool IsInteractive() const { return interactable_ && IsActiveAndEnabled(); }
  Graphic* TargetGraphic() const { return target_.Get(); }
  void SetTargetGraphic(Graphic* graphic);
  const Colors& GetColors() const { return colors_; }
  void SetColors(const Colors& colors);
  bool IsPressed() const { return pressed_; }

  // Event system hooks. A press shows the pressed tint while the finger stays over the element.
  virtual void PointerDown(Vec2 screenPoint);
  virtual void PointerMove(Vec2 screenPoint, bool over);
  virtual void PointerUp();
  // A dragging finger keeps working this element instead of scrolling the list around it (a slider).
  virtual bool CapturesDrag() const { return false; }

 protected:
  void ApplyTint();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  Handle<Graphic> target_;
  Colors colors_;
};

}  // namespace engine::ui
