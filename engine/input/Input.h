#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Vector.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in this frame. Positions are in screen pixels, origin bottom-left, y up.
struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// A raw pointer event from the window (mouse as finger 0, real touches) or from a test or bot.
struct PointerEvent {
  enum class Kind { Down, Move, Up, Cancel };
  Kind kind;
  int fingerId;
  Vec2 position;  // screen pixels, origin bottom-left
};

// Turns the pointer events that arrived since the last frame into this frame's touches, and tracks the
// keys game code asks about (the back key). Plugged into the frame loop as a module.
class Input : public EngineModule {
 public:
  Input();
  ~Input() override;

  void BeginFrame() override;

  void Queue(const PointerEvent& e) { queued_.push_back(e); }
  void QueueBackKey() { backQueued_ = true; }
  // Movement of the pointer (mouse or finger) in screen pixels, y up, whether or not a button is held.
  void QueuePointerMotion(Vec2 deltaPixels) { motionQueued_ += deltaPixels; }

  // Axis values scale pixels the way game code tunes them: one unit per ten pixels.
  static constexpr float kPointerAxisPerPixel = 0.1f;

  // Read access for game code, on the running engine's input.
  static int TouchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& Touches();
  static bool BackKeyDown();
  // "Mouse X" and "Mouse Y": this frame's pointer movement in axis units; 0 for any other name.
  static float GetAxis(std::string_view name);
  static Input* Current();

 private:
  static constexpr size_t kReservedEvents = 16;

  std::vector<PointerEvent> queued_;
  std::vector<PointerEvent> pendingEnds_;  // ends of touches that began this frame, for the next frame
  std::vector<Touch> touches_;
  bool backQueued_ = false;
  bool backDown_ = false;
  Vec2 motionQueued_;
  Vec2 motion_;
};

}  // namespace engine
