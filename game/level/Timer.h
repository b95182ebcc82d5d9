#pragma once
// A level's countdown: `CurrentTime` (60 units per second of game time) falls by `Interval`
// units every `Interval` / 60 s, is shown as a clock text every frame, flashes a hurry indicator
// when it enters the band near the end, and tells `gController` "TimesUp" when it runs out.
// Driven only through StartTimer / StopTimer / PauseTimer / ResumeTimer / ResetTimer.
// Main thread only; ticks run on game time.

#include <string>

#include "platform/runtime/Engine.h"

namespace tw {

class Text;

class Timer : public Component {
 public:
  static constexpr float kUnitsPerSecond = 60.0f;
  static constexpr float kHurryLow = 650.0f;    // hurry band (units), exclusive
  static constexpr float kHurryHigh = 700.0f;   // hurry band (units), inclusive
  static constexpr float kHurrySeconds = 5.0f;  // indicator shown this long; also the start suppression

  float MaxTime = 0.0f;             // units restored by ResetTimer
  float CurrentTime = 0.0f;         // remaining units
  float CurrentTimeSeconds = 0.0f;  // remaining seconds, refreshed every frame
  float Interval = 7.0f;            // units removed per tick
  std::string formatedTime;         // last clock text
  Ref<Text> TimerText;              // where the clock shows
  Ref<GameObject> gController;      // receives "TimesUp"
  Ref<GameObject> HurryText;        // hurry indicator (optional)
  bool isHurry = false;             // indicator shown, or suppressed after start
  bool isRunning = false;           // ticks scheduled
  bool isCheckPointFormat = false;  // hours:minutes:seconds instead of minutes:seconds

  static void Reflect(TypeBuilder<Timer>& t);

  void Start() override;
  void Update() override;

  void InitHuury();
  void StartTimer(float startTime);
  void StopTimer();
  void PauseTimer();
  void ResumeTimer();
  void ResetTimer();
  void TimerTickMS();
  void TimeOver();
  void HideHurry();
  // The clock text of `CurrentTime` read as seconds; runs the hurry check.
  std::string GetTImeValueFormated();
  // The clock text alone: "MM:SS" of a value in seconds (or "HH:MM:SS" in the long format).
  static std::string Format(float seconds, bool checkPointFormat);

 private:
  void ScheduleTicks();
  void HurryCheck();
};

}  // namespace tw
