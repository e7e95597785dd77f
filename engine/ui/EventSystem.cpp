/*
 * Turns sampled touches into presses, moves, scroll drags and clicks, keeping one Pointer per
 * finger between frames. BeginFrame lays out the canvases, drops pointers whose touch is gone,
 * then passes each touch to Press, Move or Release by its phase. Press picks the targets that the
 * later steps use; Move may hand the finger over to a scroll view, which rules out a click.
 * Targets are kept as handles because callbacks may destroy them between steps.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDrawList.h"

namespace engine::ui {

namespace {
EventSystem* g_current = nullptr;

// The walk goes upwards from the hit, so the innermost active scroll view wins when they are
// nested.
ScrollView* ScrollOf(Graphic* hit) {
  for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent())
    if (auto* s = t->GetGameObject().GetComponent<ScrollView>(); s && s->IsActiveAndEnabled()) return s;
  return nullptr;
}
}  // namespace

// A Selectable that is active but not interactive is still returned, so it swallows the press
// instead of letting it through to a parent. Press makes the interactive test.
Selectable* EventSystem::HandlerOf(Graphic* hit) {
  for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
    t->GetGameObject().GetComponents(selectables_);
    for (Selectable* s : selectables_)
      if (s->IsActiveAndEnabled()) return s;
  }
  return nullptr;
}

EventSystem::EventSystem() : previous_(g_current) {
  g_current = this;
  selectables_.reserve(8);
}

EventSystem::~EventSystem() {
  // Relies on systems being destroyed newest first, as previous_ is a plain pointer.
  if (g_current == this) g_current = previous_;
}

EventSystem* EventSystem::Current() {
  return g_current;
}

Graphic* EventSystem::Raycast(Vec2 screenPoint) {
  // Kept between calls: the bot and the game ask every frame.
  static thread_local std::vector<Canvas*> canvases;
  static thread_local std::vector<UiDrawItem> items;
  Canvas::ActiveCanvases(canvases);
  // Laid out afresh: code may have moved or shown elements since the frame began.
  for (Canvas* canvas : canvases) canvas->UpdateLayout();
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    UiDrawList::Collect(**c, items);
    for (auto it = items.rbegin(); it != items.rend(); ++it)
      if (UiDrawList::Hits(*it, screenPoint)) return it->graphic;
  }
  return nullptr;
}

bool EventSystem::IsPointerOverUI(int fingerId) const {
  auto it = std::find_if(pointers_.begin(), pointers_.end(),
                         [&](const Pointer& p) { return p.fingerId == fingerId; });
  return it != pointers_.end() && it->over;
}

void EventSystem::BeginFrame() {
  // UI objects' world positions are screen points for the rest of the frame (coin flights read them).
  Canvas::ActiveCanvases(canvases_);
  for (Canvas* canvas : canvases_) canvas->UpdateLayout();
  const std::vector<Touch>& touches = Input::Touches();
  // Pointers whose touch is gone (it ended last frame) are forgotten.
  std::erase_if(pointers_, [&](const Pointer& p) {
    return std::none_of(touches.begin(), touches.end(),
                        [&](const Touch& t) { return t.fingerId == p.fingerId; });
  });
  for (const Touch& touch : touches) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(),
                           [&](const Pointer& p) { return p.fingerId == touch.fingerId; });
    // A touch without a pointer is pressed whatever its phase, so one first seen as Ended gets its
    // press and its release in the same frame. An old entry with the same finger id is dropped,
    // which keeps ids unique in the list.
    if (touch.phase == TouchPhase::Began || it == pointers_.end()) {
      if (it != pointers_.end()) pointers_.erase(it);
      Pointer fresh;
      fresh.fingerId = touch.fingerId;
      pointers_.push_back(fresh);
      Press(pointers_.back(), touch.position);
      // push_back may have reallocated the vector, so the iterator is taken again.
      it = pointers_.end() - 1;
      if (touch.phase == TouchPhase::Began) continue;
    }
    // Handlers may add or remove pointers' targets, never the pointer list itself.
    Pointer& p = *it;
    switch (touch.phase) {
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        Move(p, touch.position, touch.deltaPosition);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        // The last movement counts before the release. A finger that jumps past the threshold in
        // its final frame therefore starts and ends a scroll drag here, and clicks nothing.
        Move(p, touch.position, touch.deltaPosition);
        Release(p, touch.position, touch.phase == TouchPhase::Canceled);
        break;
      case TouchPhase::Began:
        break;
    }
  }
}

void EventSystem::Press(Pointer& p, Vec2 position) {
  p.pressPosition = position;
  Graphic* hit = Raycast(position);
  p.over = hit != nullptr;
  Selectable* handler = HandlerOf(hit);
  p.scroll = ScrollOf(hit);
  if (handler && handler->IsInteractive()) {
    p.pressed = handler;
    // Selection is set before PointerDown, so a handler that changes it has the last word.
    selected_ = &handler->GetGameObject();
    handler->PointerDown(position);
  } else {
    selected_ = nullptr;
  }
}

void EventSystem::Move(Pointer& p, Vec2 position, Vec2 delta) {
  Graphic* hit = Raycast(position);
  p.over = hit != nullptr;
  Selectable* pressed = p.pressed.Get();
  bool capturing = pressed && pressed->CapturesDrag();
  ScrollView* scroll = p.scroll.Get();
  // The distance is measured from the press point, so slow movement adds up over frames. At the
  // default threshold of 12, exactly 12 pixels is still a press.
  if (!p.dragging && !capturing && scroll && Vec2::Distance(position, p.pressPosition) > dragThreshold_) {
    // The element gets its PointerUp and is forgotten, so this finger can no longer click it.
    if (pressed) pressed->PointerUp();
    p.pressed = nullptr;
    p.dragging = true;
    scroll->BeginDrag();
    // The first drag carries the whole offset since the press: from y 100 to y 115 it passes 15,
    // not just this frame's share. Later calls pass the frame's delta alone.
    scroll->Drag(position - p.pressPosition);
    return;
  }
  if (p.dragging) {
    if (scroll) scroll->Drag(delta);
  } else if (pressed) {
    pressed->PointerMove(position, HandlerOf(hit) == pressed);
  }
}

void EventSystem::Release(Pointer& p, Vec2 position, bool canceled) {
  if (p.dragging) {
    if (ScrollView* scroll = p.scroll.Get()) scroll->EndDrag();
    p.dragging = false;
    return;
  }
  Selectable* pressed = p.pressed.Get();
  p.pressed = nullptr;
  if (!pressed) return;
  // Tested before PointerUp, because that callback may move or hide elements and change the
  // result.
  bool overSame = HandlerOf(Raycast(position)) == pressed;
  pressed->PointerUp();
  if (!canceled && overSame)
    if (auto* button = dynamic_cast<Button*>(pressed)) button->Click();
}

}  // namespace engine::ui
