#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// A pressable element: its click listeners run when a press is released over it.
class Button : public Selectable {
 public:
  UiEvent<>& OnClick() { return onClick_; }
  // Runs the click listeners if the button takes input; false otherwise.
  bool Click();

 private:
  UiEvent<> onClick_;
};

}  // namespace engine::ui
