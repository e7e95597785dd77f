/*
 * Forwards static calls to the clock owned by the engine that is current at the moment of the
 * call, so nothing is cached between calls or runs. The Time methods narrow the clock's doubles to
 * float, while the detail functions hand out times at full precision.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {
Clock& C() {
  return Engine::Current().GetClock();
}
}  // namespace

float Time::DeltaTime() {
  return static_cast<float>(C().inFixedStep ? Clock::kFixedDeltaTime : C().deltaTime);
}
float Time::UnscaledDeltaTime() {
  return static_cast<float>(C().unscaledDeltaTime);
}
float Time::GameTime() {
  return static_cast<float>(C().gameTime);
}
float Time::RealTime() {
  return static_cast<float>(C().realTime);
}
float Time::TimeScale() {
  return static_cast<float>(C().timeScale);
}
void Time::SetTimeScale(float scale) {
  // A negative scale becomes 0, so game time cannot be made to run backwards through this setter:
  // -0.5 is stored as 0.
  C().timeScale = std::max(0.0f, scale);
}
uint64_t Time::FrameCount() {
  return C().frameCount;
}
int Time::TargetFrameRate() {
  return C().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
  C().targetFrameRate = fps;
}
bool Time::InFixedStep() {
  return C().inFixedStep;
}

namespace detail {
uint64_t CurrentFrame() {
  return C().frameCount;
}
uint64_t CurrentStep() {
  return C().stepCount;
}
double CurrentGameTime() {
  return C().gameTime;
}
double CurrentRealTime() {
  return C().realTime;
}
}  // namespace detail

}  // namespace engine
