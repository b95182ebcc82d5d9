#pragma once
// The device's wall clock as the notification layer and its callers read it: the current instant
// and its local calendar time. Tests and the automation protocol may pin the instant, move it on
// and fix the zone's offset from UTC, so delivery times can be checked without waiting. One per
// engine; main thread only.

#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

#include "platform/runtime/Engine.h"
#include "platform/sdk/notifications/CivilTime.h"

namespace tw {

class WallClock final : public EngineService {
 public:
  using Instant = std::chrono::system_clock::time_point;

  explicit WallClock(Engine& engine) : engine_(engine) {}

  // The current instant: the pinned one when set; else, running from the game's clock, that
  // start plus the engine's real time since start-up; else the system clock; plus any shift.
  Instant Now() const {
    if (pinned_) return *pinned_;
    if (gameClockStart_) {
      return *gameClockStart_ + shift_ +
             std::chrono::duration_cast<Instant::duration>(
                 std::chrono::duration<double>(engine_.time().realtimeSinceStartup));
    }
    return std::chrono::system_clock::now() + shift_;
  }
  // Runs the clock from `start` at the pace of the engine's real time (a recorded or replayed run,
  // whose frames say how much time passed); std::nullopt follows the system clock again.
  void RunFromGameClock(std::optional<Instant> start) { gameClockStart_ = start; }
  // The current local calendar time.
  CivilTime NowLocal() const { return ToLocal(Now()); }
  // The current UTC calendar time.
  CivilTime NowUtc() const { return CivilTime::FromSecondsSinceEpoch(SecondsOf(Now())); }

  // Pins the clock to `instant` (std::nullopt lets it run again from the system clock).
  void Pin(std::optional<Instant> instant) { pinned_ = instant; }
  // The latest instant the clock can be moved to: well inside what an Instant holds.
  static Instant Latest() { return FromSeconds(CivilTime{2200, 1, 1, 0, 0, 0}.SecondsSinceEpoch()); }

  // Moves the clock on by `seconds` (pinned or running); false, and the clock unchanged, when
  // `seconds` is not a finite number of 0 or more or would move it past Latest().
  bool Advance(double seconds) {
    // Compared in seconds first: converting an out-of-range double to ticks is undefined.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > std::chrono::duration<double>(Latest() - Now()).count()) {
      return false;
    }
    auto delta = std::chrono::duration_cast<Instant::duration>(std::chrono::duration<double>(seconds));
    if (pinned_) *pinned_ += delta;
    else shift_ += delta;
    return true;
  }
  // Fixes the local zone to UTC plus `minutes` (std::nullopt uses the system's zone rules).
  void SetUtcOffsetMinutes(std::optional<int> minutes) { offsetMinutes_ = minutes; }

  // Local calendar time of an instant.
  CivilTime ToLocal(Instant instant) const {
    int64_t seconds = SecondsOf(instant);
    if (offsetMinutes_) return CivilTime::FromSecondsSinceEpoch(seconds + int64_t{*offsetMinutes_} * 60);
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return CivilTime::FromSecondsSinceEpoch(seconds);
    return CivilTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  }

  // The instant a local calendar time names (a time skipped by a clock change resolves as the
  // system's mktime resolves it).
  Instant FromLocal(const CivilTime& local) const {
    if (offsetMinutes_) return FromSeconds(local.SecondsSinceEpoch() - int64_t{*offsetMinutes_} * 60);
    std::tm tm = local.ToTm();
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return FromSeconds(local.SecondsSinceEpoch());
    return FromSeconds(static_cast<int64_t>(t));
  }

  // The instant a UTC calendar time names.
  static Instant FromUtc(const CivilTime& utc) { return FromSeconds(utc.SecondsSinceEpoch()); }

  static int64_t SecondsOf(Instant instant) {
    return std::chrono::floor<std::chrono::seconds>(instant.time_since_epoch()).count();
  }
  static Instant FromSeconds(int64_t seconds) { return Instant(std::chrono::seconds(seconds)); }

  static WallClock& Of(Engine& engine) { return engine.GetService<WallClock>(); }

 private:
  Engine& engine_;
  std::optional<Instant> pinned_;
  std::optional<Instant> gameClockStart_;
  Instant::duration shift_{};
  std::optional<int> offsetMinutes_;
};

}  // namespace tw
