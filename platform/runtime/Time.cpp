/*
 * Static access to the clocks of the current engine. Nothing is stored here: the functions go
 * through State to the engine's TimeState, so an engine must be current when they are called.
 */
#include "platform/runtime/Time.h"

#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"

namespace tw {

namespace {
TimeState& State() { return Engine::Current().time(); }
}  // namespace

float Time::DeltaTime() {
  const TimeState& t = State();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return State().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
  // Steps of 0.0001 or less are dropped without a message, and the previous step stays.
  if (seconds > 0.0001f) State().fixedDeltaTime = seconds;
}
float Time::TimeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) {
  if (scale < 0.0f) {
    Log::Warning("Time scale can't be negative; ignored");
    return;
  }
  // Leaves appliedTimeScale alone, so the running frame keeps its scale. Zero is accepted.
  State().timeScale = scale;
}
double Time::GameTime() { return State().time; }
double Time::UnscaledTime() { return State().unscaledTime; }
double Time::FixedTime() { return State().fixedTime; }
double Time::RealtimeSinceStartup() { return State().realtimeSinceStartup; }
int64_t Time::FrameCount() { return State().frameCount; }
float Time::MaximumDeltaTime() { return State().maximumDeltaTime; }

}  // namespace tw
