#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"

namespace engine::ui {

class Canvas;
class Graphic;
class Selectable;
class ScrollView;

// Turns this frame's touches into UI input, as a module added after engine::Input (its BeginFrame reads
// the touches Input has just sampled). A press goes to the topmost raycast target under the finger,
// canvases and graphics taken in reverse draw order; the element that handles it is the nearest enabled
// Selectable on that object or above it. A release over the same element clicks it; a press that moves
// past the drag threshold inside a scroll view drags the list instead. A press selects its element (or
// clears the selection when it lands on nothing selectable). Graphics on inactive objects, disabled ones
// and non-targets take nothing; a target without a Selectable (an input blocker) swallows the press.
// Works headless: layout and hit tests need no GL.
class EventSystem : public EngineModule {
 public:
  EventSystem();
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The most recently made event system still alive, or null.
  static EventSystem* Current();

  void BeginFrame() override;

  // The topmost raycast target at a screen point (pixels, origin bottom-left), or null.
  static Graphic* Raycast(Vec2 screenPoint);
  // Whether the finger's touch of this frame is over a UI element.
  bool IsPointerOverUI(int fingerId) const;
  static bool IsPointOverUI(Vec2 screenPoint) { return Raycast(screenPoint) != nullptr; }

  GameObject* SelectedObject() const { return selected_.Get(); }
  void SetSelectedObject(GameObject* object) { selected_ = object; }

  // Screen pixels a finger moves before a press in a scroll view turns into a drag.
  float DragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

 private:
  struct Pointer {
    int fingerId = 0;
    Vec2 pressPosition;
    bool over = false;
    bool dragging = false;
    Handle<Selectable> pressed;
    Handle<ScrollView> scroll;
  };
  void Press(Pointer& p, Vec2 position);
  void Move(Pointer& p, Vec2 position, Vec2 delta);
  void Release(Pointer& p, Vec2 position, bool canceled);
  // The nearest enabled Selectable on the hit graphic's object or above it.
  Selectable* HandlerOf(Graphic* hit);

  std::vector<Pointer> pointers_;
  std::vector<Canvas*> canvases_;         // scratch for each frame's layout
  std::vector<Selectable*> selectables_;  // scratch for HandlerOf
  Handle<GameObject> selected_;
  float dragThreshold_ = 12;
  EventSystem* previous_ = nullptr;
};

}  // namespace engine::ui
