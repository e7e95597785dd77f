/*
 * Keeps a graphic's tint in step with the interactable and pressed flags. State changes end in
 * ApplyTint, which picks the tint afresh from the flags, so no earlier tint has to be remembered
 * or restored.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

void Selectable::Awake() {
  // A target set before waking is kept.
  if (!target_) target_ = GetGameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  ApplyTint();
}

void Selectable::OnDisable() {
  // Without this the element would still count as pressed when enabled again.
  pressed_ = false;
  ApplyTint();
}

void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable) pressed_ = false;
  ApplyTint();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  target_ = graphic;
  ApplyTint();
}

void Selectable::SetColors(const Colors& colors) {
  colors_ = colors;
  ApplyTint();
}

void Selectable::PointerDown(Vec2) {
  pressed_ = true;
  ApplyTint();
}

void Selectable::PointerMove(Vec2, bool over) {
  // Sliding off releases the tint and sliding back on presses it again.
  if (pressed_ == over) return;
  pressed_ = over;
  ApplyTint();
}

void Selectable::PointerUp() {
  pressed_ = false;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* g = target_.Get();
  if (!g) return;
  // Disabled outranks pressed, so pressing a non-interactable element leaves its disabled tint.
  g->SetTint(!interactable_ ? colors_.disabled : pressed_ ? colors_.pressed : colors_.normal);
}

}  // namespace engine::ui
