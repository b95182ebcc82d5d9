/*
 * Runs a countdown on repeating invokes and shows it as clock text. StartTimer and ResumeTimer
 * schedule TimerTickMS, which lowers `CurrentTime` and lets TimeOver check for the end and message
 * the controller. Separately, Update formats the remaining time each frame, and that formatting
 * also runs the hurry check, so the indicator follows the displayed value. `isRunning` guards
 * against scheduling the ticks twice.
 */
#include "game/level/Timer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/log/Log.h"
#include "platform/ui/Text.h"

namespace tw {

TW_REGISTER_COMPONENT(Timer);

void Timer::Reflect(TypeBuilder<Timer>& t) {
  t.Field("MaxTime", &Timer::MaxTime)
      .Field("CurrentTime", &Timer::CurrentTime)
      .Field("CurrentTimeSeconds", &Timer::CurrentTimeSeconds)
      .Field("Interval", &Timer::Interval)
      .Field("formatedTime", &Timer::formatedTime)
      .Field("TimerText", &Timer::TimerText)
      .Field("gController", &Timer::gController)
      .Field("HurryText", &Timer::HurryText)
      .Field("isHurry", &Timer::isHurry)
      .Field("isRunning", &Timer::isRunning)
      .Field("isCheckPointFormat", &Timer::isCheckPointFormat);
  t.Method("InitHuury", &Timer::InitHuury)
      .Method("StartTimer", &Timer::StartTimer)
      .Method("StopTimer", &Timer::StopTimer)
      .Method("PauseTimer", &Timer::PauseTimer)
      .Method("ResumeTimer", &Timer::ResumeTimer)
      .Method("ResetTimer", &Timer::ResetTimer)
      .Method("TimerTickMS", &Timer::TimerTickMS)
      .Method("TimeOver", &Timer::TimeOver)
      .Method("HideHurry", &Timer::HideHurry);
}

void Timer::Start() {
  if (HurryText) HurryText->SetActive(false);
  StopTimer();
  // A level opening near the end of its time shows no hurry flash in its first seconds.
  isHurry = true;
  // Ends the suppression after 5 s. A time above the hurry band ends it sooner, because HurryCheck
  // then calls HideHurry.
  Invoke("InitHuury", kHurrySeconds);
}

void Timer::Update() {
  CurrentTimeSeconds = CurrentTime / kUnitsPerSecond;
  formatedTime = GetTImeValueFormated();
  const std::string text = GetTImeValueFormated();
  if (TimerText) TimerText->text = text;
}

void Timer::InitHuury() { isHurry = false; }

void Timer::ScheduleTicks() {
  // Units to seconds: the default interval of 7 gives a tick every 7 / 60 = 0.117 s, each removing
  // 7 units, so 60 units pass per second whatever the interval.
  const float period = Interval / kUnitsPerSecond;
  InvokeRepeating("TimerTickMS", period, period);
}

void Timer::StartTimer(float startTime) {
  // Without this a restart would leave two repeating ticks, and the time would fall twice as fast.
  if (isRunning) CancelInvoke("TimerTickMS");
  ScheduleTicks();
  isRunning = true;
  CurrentTime = startTime;
  const std::string text = GetTImeValueFormated();
  if (TimerText) TimerText->text = text;
}

void Timer::StopTimer() {
  if (!isRunning) return;
  isRunning = false;
  CancelInvoke("TimerTickMS");
}

void Timer::PauseTimer() { StopTimer(); }

void Timer::ResumeTimer() {
  if (isRunning) return;
  ScheduleTicks();
  isRunning = true;
}

void Timer::ResetTimer() { CurrentTime = MaxTime; }

void Timer::TimerTickMS() {
  CurrentTime -= Interval;
  TimeOver();
}

void Timer::TimeOver() {
  // The last tick may overshoot, as from 5 to -2, so the test is for zero or less and not for
  // equality.
  if (CurrentTime > 0.0f) return;
  Log::Info("Time's Up . . . . .. . . . .  .");
  CancelInvoke("TimerTickMS");
  if (gController) {
    gController->SendMessage("TimesUp");
  } else {
    Log::Warning("Timer on '" + gameObject().name() + "': no game controller to tell \"TimesUp\"");
  }
}

void Timer::HideHurry() {
  if (HurryText) HurryText->SetActive(false);
  isHurry = false;
}

std::string Timer::GetTImeValueFormated() {
  HurryCheck();
  return Format(CurrentTime, isCheckPointFormat);
}

void Timer::HurryCheck() {
  // `isHurry` makes the flash fire once on entering the band. At 7 units a tick the 50-unit band
  // cannot be skipped, and by the time HideHurry clears the flag 5 s later a running clock has
  // dropped about 300 units, well below it.
  if (CurrentTime > kHurryLow && CurrentTime <= kHurryHigh && !isHurry) {
    isHurry = true;
    if (HurryText) HurryText->SetActive(true);
    Invoke("HideHurry", kHurrySeconds);
  } else if (CurrentTime > kHurryHigh && isHurry) {
    HideHurry();
  }
}

namespace {

// Two digits at least, a leading minus for a negative component ("-04").
std::string D2(int64_t value) {
  // The sign is added after padding, so -4 becomes "-04" and not "-4".
  std::string digits = std::to_string(std::llabs(value));
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

}  // namespace

std::string Timer::Format(float seconds, bool checkPointFormat) {
  // A time span of whole seconds: every component carries the sign and the hours wrap at a day.
  const double clamped = std::isfinite(seconds) ? std::clamp<double>(seconds, -1e15, 1e15) : 0.0;
  // The clamp above keeps this cast within int64 range; infinities and NaN have already become 0.
  const int64_t total = static_cast<int64_t>(std::trunc(clamped));
  const int64_t hours = (total / 3600) % 24;
  const int64_t minutes = (total / 60) % 60;
  const int64_t secs = total % 60;
  if (checkPointFormat) return D2(hours) + ":" + D2(minutes) + ":" + D2(secs);
  // Given 60 units per second, the hours and minutes places read as minutes and seconds: 5400
  // units are 90 s and show as "01:30".
  return D2(hours) + ":" + D2(minutes);
}

}  // namespace tw
