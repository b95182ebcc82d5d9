#pragma once
// The engine's clocks, read through the static Time facade. Main thread only.

#include <cstdint>

namespace tw {

struct TimeState {
  float timeScale = 1.0f;         // as last set; applied from the next frame
  float appliedTimeScale = 1.0f;  // the scale of the current frame
  float fixedDeltaTime = 0.02f;   // seconds of game time per physics step
  float maximumDeltaTime = 1.0f / 3.0f;
  float deltaTime = 0.0f;          // scaled, capped frame time
  float unscaledDeltaTime = 0.0f;  // capped frame time
  double time = 0.0;               // game time at the start of the frame
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  double realtimeSinceStartup = 0.0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  // Inside a fixed-step hook this reads as the fixed step.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float TimeScale();
  // Negative values are ignored; the change is seen from the next frame.
  static void SetTimeScale(float scale);
  static double GameTime();
  static double UnscaledTime();
  static double FixedTime();
  static double RealtimeSinceStartup();
  static int64_t FrameCount();
  static float MaximumDeltaTime();
};

}  // namespace tw
