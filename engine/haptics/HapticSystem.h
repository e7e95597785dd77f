#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"

struct _SDL_GameController;

namespace engine {

// The predefined haptic patterns.
enum class HapticType { Light, Medium, Heavy };

const char* ToString(HapticType type);

// One haptic as the game asked for it.
struct HapticEvent {
  HapticType type;
  float gameTime;
  float realTime;
  int controllerId;  // -1: all controllers
  int controllersReached;
};

// Haptic feedback as game-controller rumble through SDL2. Every played haptic is recorded, whether or not
// a controller was there to feel it. While switched off nothing is played and nothing is recorded.
class HapticSystem : public EngineModule {
 public:
  // The rumble of each pattern: low- and high-frequency motor strength (0..1) and duration.
  struct Rumble {
    float low;
    float high;
    uint32_t milliseconds;
  };
  static Rumble RumbleOf(HapticType type);

  // `useControllers` false keeps SDL out of it (bookkeeping only).
  explicit HapticSystem(bool useControllers = true);
  ~HapticSystem() override;
  HapticSystem(const HapticSystem&) = delete;
  HapticSystem& operator=(const HapticSystem&) = delete;

  // The current engine's haptics module; an engine without one gets a bookkeeping-only module.
  static HapticSystem& Get();

  // Rumbles controller `controllerId` (an index among the connected controllers) or, with -1, all of them.
  // No controller: only the record. Returns the number of controllers that rumbled.
  int Play(HapticType type, int controllerId = -1);

  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Enabled() const { return enabled_; }

  // The latest plays, oldest first: at most kRecordedPlays, so that a long session's record neither grows
  // without end nor takes memory in play.
  static constexpr size_t kRecordedPlays = 64;
  const std::vector<HapticEvent>& Played() const { return played_; }
  void ClearRecord() { played_.clear(); }
  int ControllerCount();

 private:
  // Opens controllers that appeared and forgets those that went away.
  void RefreshControllers();

  bool sdl_ = false;
  bool enabled_ = true;
  std::vector<_SDL_GameController*> controllers_;
  std::vector<HapticEvent> played_;
};

}  // namespace engine
