/*
 * Plays short rumbles on the connected game controllers and keeps a bounded record of what was
 * played. Play and ControllerCount first call RefreshControllers, which brings the list of open
 * controllers in line with what SDL reports. Without the SDL subsystem the list stays empty, and
 * Play still records its calls but reaches nothing.
 */
#include "engine/haptics/HapticSystem.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

const char* ToString(HapticType type) {
  switch (type) {
    case HapticType::Light:
      return "light";
    case HapticType::Medium:
      return "medium";
    case HapticType::Heavy:
      return "heavy";
  }
  return "?";
}

HapticSystem::Rumble HapticSystem::RumbleOf(HapticType type) {
  switch (type) {
    case HapticType::Light:
      return {0.15f, 0.35f, 40};
    case HapticType::Medium:
      return {0.45f, 0.55f, 90};
    case HapticType::Heavy:
      return {1.0f, 0.8f, 180};
  }
  // Reached only by a value outside the enum, which gives zero strength for zero time.
  return {0, 0, 0};
}

HapticSystem::HapticSystem(bool useControllers) {
  sdl_ = useControllers && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  played_.reserve(kRecordedPlays);
}

HapticSystem::~HapticSystem() {
  // Controllers are closed before the subsystem they belong to shuts down.
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  if (sdl_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

HapticSystem& HapticSystem::Get() {
  Engine& engine = Engine::Current();
  if (auto* system = engine.GetModule<HapticSystem>()) return *system;
  return engine.AddModule<HapticSystem>(false);
}

void HapticSystem::RefreshControllers() {
  if (!sdl_) return;
  // Device changes arrive as events; whoever pumps them (the window) may not be running, so ask SDL.
  SDL_JoystickUpdate();
  // Detached controllers go first, so the positions of those after them shift down; a controllerId
  // is such a position, not a lasting identity.
  std::erase_if(controllers_, [](SDL_GameController* c) {
    if (SDL_GameControllerGetAttached(c)) return false;
    SDL_GameControllerClose(c);
    return true;
  });
  for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
    if (!SDL_IsGameController(i)) continue;
    // The device index i can change as devices come and go, so open controllers are recognised by
    // instance id. Without this test each refresh would add the same controller again, and it
    // would be counted twice.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    bool open = std::any_of(controllers_.begin(), controllers_.end(), [&](SDL_GameController* c) {
      return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id;
    });
    if (open) continue;
    if (SDL_GameController* c = SDL_GameControllerOpen(i)) controllers_.push_back(c);
  }
}

int HapticSystem::ControllerCount() {
  RefreshControllers();
  return static_cast<int>(controllers_.size());
}

int HapticSystem::Play(HapticType type, int controllerId) {
  if (!enabled_) return 0;
  RefreshControllers();
  Rumble r = RumbleOf(type);
  // Scales 0..1 to SDL's 16-bit range, dropping the fraction: the light rumble's 0.15 and 0.35
  // become 9830 and 22937.
  auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 0xffff); };
  int reached = 0;
  for (size_t i = 0; i < controllers_.size(); ++i) {
    // A negative controllerId addresses all controllers; one past the end matches none.
    if (controllerId >= 0 && static_cast<size_t>(controllerId) != i) continue;
    // SDL returns 0 on success, so a controller that cannot rumble is not counted.
    if (SDL_GameControllerRumble(controllers_[i], strength(r.low), strength(r.high), r.milliseconds) == 0)
      ++reached;
  }
  const Clock& clock = Engine::Current().GetClock();
  // At the limit the oldest record makes room, so the vector never outgrows the capacity reserved
  // in the constructor.
  if (played_.size() == kRecordedPlays) played_.erase(played_.begin());
  played_.push_back(
      {type, static_cast<float>(clock.gameTime), static_cast<float>(clock.realTime), controllerId, reached});
  return reached;
}

}  // namespace engine
