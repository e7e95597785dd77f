#pragma once

#include <cstdint>

namespace engine {

// The clock of one engine run. Game time is scaled by the time scale; real time is not.
struct Clock {
  static constexpr double kFixedDeltaTime = 0.02;
  static constexpr double kMaximumDeltaTime = 1.0 / 3.0;  // a long hitch is not simulated in full

  double deltaTime = 0;
  double unscaledDeltaTime = 0;
  double gameTime = 0;
  double realTime = 0;
  double timeScale = 1;
  double fixedAccumulator = 0;
  uint64_t frameCount = 0;
  uint64_t stepCount = 0;
  int targetFrameRate = 60;
  bool inFixedStep = false;
};

// Read access to the running engine's clock, in the names game code uses.
class Time {
 public:
  // The scaled frame time, or the step length while inside per-step work.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime() { return static_cast<float>(Clock::kFixedDeltaTime); }
  static float GameTime();
  static float RealTime();
  static float TimeScale();
  // 0 pauses game time and physics; real-time waits run on.
  static void SetTimeScale(float scale);
  static uint64_t FrameCount();
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static bool InFixedStep();
};

}  // namespace engine
