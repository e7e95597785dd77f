/*
 * Runs the click listeners only while the button is interactive.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

bool Button::Click() {
  if (!IsInteractive()) return false;
  onClick_.Invoke();
  return true;
}

}  // namespace engine::ui
