/*
 * Routes each SDL event to the Input as a touch event, pointer motion or a back key press. An
 * accepted finger down adds an entry to fingers_, which ties SDL's touch and finger pair to a
 * small id until the finger lifts. Later events look that entry up, so a finger whose down was
 * refused stays ignored until it lifts.
 */
#include "engine/input/SdlInputTranslator.h"

#include <algorithm>

namespace engine {

void SdlInputTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  // At least 1, because Handle divides by the window size.
  windowWidth_ = std::max(1, windowWidth);
  windowHeight_ = std::max(1, windowHeight);
  drawableWidth_ = std::max(1, drawableWidth);
  drawableHeight_ = std::max(1, drawableHeight);
}

void SdlInputTranslator::SetGameArea(int x, int y, int width, int height) {
  hasArea_ = true;
  areaX_ = x;
  areaY_ = y;
  areaWidth_ = width;
  areaHeight_ = height;
}

Vec2 SdlInputTranslator::FromNormalized(float x, float y) const {
  // SDL's y runs down from the top, so it is flipped: on a 720 by 1280 drawable, (0.5, 0.25)
  // becomes (360, 960).
  Vec2 drawable{x * static_cast<float>(drawableWidth_), (1.0f - y) * static_cast<float>(drawableHeight_)};
  if (!hasArea_) return drawable;
  return {drawable.x - static_cast<float>(areaX_), drawable.y - static_cast<float>(areaY_)};
}

// Checked for finger downs alone, so a drag that leaves the area goes on reporting, with positions
// below zero or past its size.
bool SdlInputTranslator::InArea(Vec2 position) const {
  if (!hasArea_) return true;
  return position.x >= 0 && position.y >= 0 && position.x <= static_cast<float>(areaWidth_) &&
         position.y <= static_cast<float>(areaHeight_);
}

bool SdlInputTranslator::RealTouchActive() const {
  return std::any_of(fingers_.begin(), fingers_.end(),
                     [](const Finger& f) { return f.touch != SDL_MOUSE_TOUCHID; });
}

int SdlInputTranslator::FreeId() const {
  // Takes the lowest id not in use: with 0 and 2 held, the next finger gets 1.
  for (int id = 0;; ++id)
    if (std::none_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; }))
      return id;
}

void SdlInputTranslator::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleFinger(e.tfinger, e.type);
      break;
    case SDL_MOUSEMOTION:
      // A touch screen's synthetic mouse would count the finger's movement twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // Mouse motion comes in window units: with a window 360 wide and a drawable 720 wide, 5
      // units become 10 pixels.
      input_->QueuePointerMotion({static_cast<float>(e.motion.xrel) * drawableWidth_ / windowWidth_,
                                  -static_cast<float>(e.motion.yrel) * drawableHeight_ / windowHeight_});
      break;
    case SDL_KEYDOWN:
      // Key repeats are skipped, so holding the key counts as one press.
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
        input_->QueueBackKey();
      break;
    default:
      break;
  }
}

void SdlInputTranslator::HandleFinger(const SDL_TouchFingerEvent& f, Uint32 type) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(),
                         [&](const Finger& g) { return g.touch == f.touchId && g.finger == f.fingerId; });
  Vec2 position = FromNormalized(f.x, f.y);
  bool isMouse = f.touchId == SDL_MOUSE_TOUCHID;
  if (type == SDL_FINGERDOWN) {
    // The mouse stands in for a finger only while no real finger is down.
    if (it != fingers_.end() || (isMouse && RealTouchActive()) || !InArea(position)) return;
    int id = FreeId();
    fingers_.push_back({f.touchId, f.fingerId, id});
    input_->Queue({PointerEvent::Kind::Down, id, position});
    return;
  }
  if (it == fingers_.end()) return;
  if (type == SDL_FINGERMOTION) {
    input_->Queue({PointerEvent::Kind::Move, it->id, position});
    // The mouse's motion is already queued from SDL_MOUSEMOTION, and adding it here would count it
    // twice.
    if (!isMouse) input_->QueuePointerMotion({f.dx * drawableWidth_, -f.dy * drawableHeight_});
    return;
  }
  // Queued before the erase, which invalidates the iterator and frees the id for the next finger.
  input_->Queue({PointerEvent::Kind::Up, it->id, position});
  fingers_.erase(it);
}

}  // namespace engine
