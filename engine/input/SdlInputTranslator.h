#pragma once

#include <SDL.h>

#include <vector>

#include "engine/input/Input.h"

namespace engine {

// Turns the window's SDL events into the engine's input: real touches and the mouse's left button (as
// touches, through SDL_HINT_MOUSE_TOUCH_EVENTS), pointer movement for the "Mouse X" axis, and Escape or
// the Android back key as the back key. Positions become pixels of the game's area of the drawable,
// origin bottom-left, y up; a touch that begins on the bars around that area is not the game's.
class SdlInputTranslator {
 public:
  explicit SdlInputTranslator(Input& input) : input_(&input) {}
  SdlInputTranslator(const SdlInputTranslator&) = delete;
  SdlInputTranslator& operator=(const SdlInputTranslator&) = delete;

  // The window's size in SDL's window coordinates and its drawable size in pixels (they differ on high-DPI).
  void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  // The game's area of the drawable, in its pixels from the bottom-left corner; the whole drawable when
  // never set.
  void SetGameArea(int x, int y, int width, int height);
  // Queues what the event means for the game; events that are not input are ignored.
  void Handle(const SDL_Event& e);

 private:
  struct Finger {
    SDL_TouchID touch;
    SDL_FingerID finger;
    int id;
  };

  void HandleFinger(const SDL_TouchFingerEvent& f, Uint32 type);
  Vec2 FromNormalized(float x, float y) const;
  bool InArea(Vec2 position) const;
  bool RealTouchActive() const;
  int FreeId() const;

  Input* input_;
  std::vector<Finger> fingers_;
  int windowWidth_ = 720, windowHeight_ = 1280;
  int drawableWidth_ = 720, drawableHeight_ = 1280;
  bool hasArea_ = false;
  int areaX_ = 0, areaY_ = 0, areaWidth_ = 0, areaHeight_ = 0;
};

}  // namespace engine
