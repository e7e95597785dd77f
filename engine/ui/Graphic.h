#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/DrawCommand.h"

namespace engine::ui {

class RectTransform;

// Something a canvas draws and hit-tests: a colour, a tint that buttons change when pressed, and
// whether it takes pointer input (a raycast target). A target swallows input whatever its alpha, which
// is how a transparent input blocker works.
class Graphic : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  Color Tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }
  // The colour drawn: colour times tint.
  Color DrawColor() const { return color_ * tint_; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  RectTransform* GetRectTransform() const;
  // Appends what to draw, in the element's local space.
  virtual void AppendDrawCommands(std::vector<DrawCommand>& out) = 0;

 protected:
  Color color_ = Color::White();
  Color tint_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace engine::ui
