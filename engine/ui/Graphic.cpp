/*
 * Looks the RectTransform up on each call, giving null without one.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::GetRectTransform() const {
  return GetGameObject().GetComponent<RectTransform>();
}

}  // namespace engine::ui
