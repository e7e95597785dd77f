/*
 * Gathers pointer, back-key and motion input as it arrives and turns it into one stable picture
 * per frame. The queue methods only store, and BeginFrame folds what was stored into touches, one
 * per finger id, so readers see no change between two BeginFrame calls. The static readers go
 * through g_input, the Input constructed last, and answer with empty or zero values when there is
 * none.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

namespace {
Input* g_input = nullptr;
const std::vector<Touch> kNoTouches;
}  // namespace

Input::Input() {
  g_input = this;
  // Room for a frame's pointer events and touches (the two event lists swap every frame).
  queued_.reserve(kReservedEvents);
  pendingEnds_.reserve(kReservedEvents);
  touches_.reserve(kReservedEvents);
}

Input::~Input() {
  // A newer Input may have taken over the pointer, and destroying the older one must not clear it.
  if (g_input == this) g_input = nullptr;
}

Input* Input::Current() {
  return g_input;
}

void Input::BeginFrame() {
  // Fingers that ended last frame are gone; the rest rest until an event says otherwise.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  for (const PointerEvent& e : queued_) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == e.fingerId; });
    switch (e.kind) {
      case PointerEvent::Kind::Down:
        if (it == touches_.end()) {
          touches_.push_back(Touch{e.fingerId, e.position, {}, TouchPhase::Began});
        } else {
          it->deltaPosition += e.position - it->position;
          it->position = e.position;
        }
        break;
      case PointerEvent::Kind::Move:
        if (it != touches_.end()) {
          it->deltaPosition += e.position - it->position;
          it->position = e.position;
          // A touch that began this frame stays Began even if it moves, but its delta still adds
          // up: down at x 100, then moves to 104 and 110, gives 4 + 6 = 10.
          if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
        }
        break;
      case PointerEvent::Kind::Up:
      case PointerEvent::Kind::Cancel:
        // A touch that began and ended between two frames still shows as began this frame; it ends next
        // frame.
        if (it != touches_.end() && it->phase != TouchPhase::Began) {
          it->deltaPosition += e.position - it->position;
          it->position = e.position;
          it->phase = e.kind == PointerEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        } else if (it != touches_.end()) {
          pendingEnds_.push_back(e);
        }
        break;
    }
  }
  queued_.clear();
  // The held-back ends become the first events of the next frame, ahead of whatever is queued
  // later. The emptied list goes the other way, so both keep their reserved memory.
  queued_.swap(pendingEnds_);
  backDown_ = backQueued_;
  backQueued_ = false;
  motion_ = motionQueued_;
  motionQueued_ = {};
}

int Input::TouchCount() {
  return g_input ? static_cast<int>(g_input->touches_.size()) : 0;
}

Touch Input::GetTouch(int index) {
  const auto& t = Touches();
  // An index out of range gives a default Touch, whose phase reads Began, so it can't be told from
  // a real touch by phase.
  return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}

const std::vector<Touch>& Input::Touches() {
  return g_input ? g_input->touches_ : kNoTouches;
}

bool Input::BackKeyDown() {
  return g_input && g_input->backDown_;
}

float Input::GetAxis(std::string_view name) {
  if (!g_input) return 0;
  if (name == "Mouse X") return g_input->motion_.x * kPointerAxisPerPixel;
  if (name == "Mouse Y") return g_input->motion_.y * kPointerAxisPerPixel;
  return 0;
}

}  // namespace engine
