#pragma once
// A scene-configured notification, scheduled once when the component starts: either a delay from
// now (AdditiveTime) or the next occurrence of a local time of day (FixTime). The current time
// comes from the engine's WallClock unless a clock is injected. Main thread only.

#include <functional>
#include <string>

#include "platform/math/Vector3.h"
#include "platform/runtime/Engine.h"
#include "platform/sdk/notifications/WallClock.h"

namespace tw {

enum class TimeToTriggerType { AdditiveTime = 0, FixTime = 1 };
enum class NotificationChannel_type { DailyRewardChannel = 0, ReminderToOpenGameChannel = 1, DefaultChannel = 2 };

class NotificationInstance : public Component {
 public:
  // Supplies the current instant.
  using Clock = std::function<WallClock::Instant()>;

  std::string notificationTimeToSend;       // computed local delivery time, "YYYY-MM-DD HH:MM:SS"
  int uniqueId = 0;                         // notification id; a later one with the same id replaces it
  Vector3 timeInHoursAndMinutesAndSeconds;  // hours, minutes, seconds: a delay or a time of day
  TimeToTriggerType timeToTriggerType = TimeToTriggerType::AdditiveTime;
  NotificationChannel_type notificationChannel_Type = NotificationChannel_type::DefaultChannel;
  bool doRepeat = false;  // the scheduled notification's reschedule flag
  std::string notificationTitle;
  std::string notificationSubtitleText;  // body
  std::string _channelId;                // overwritten from notificationChannel_Type for the three known values

  static void Reflect(TypeBuilder<NotificationInstance>& t);

  // Replaces the clock (tests); an empty function goes back to the WallClock.
  void SetClock(Clock clock) { clock_ = std::move(clock); }

  // The channel id of a channel type, or "" for a value outside the three.
  static std::string ChannelIdOf(NotificationChannel_type type);
  // FixTime: the next local time of day h:m:s (truncated) at or after `nowLocal`, to the second.
  static CivilTime NextTimeOfDay(const CivilTime& nowLocal, float hours, float minutes, float seconds);

  // The largest scene value a part may hold, in seconds (about ten years).
  static constexpr double kMaxPartSeconds = 10 * 366 * 86400.0;
  // Whether hours, minutes and seconds are finite and each within kMaxPartSeconds; scene values
  // outside it schedule nothing.
  static bool InRange(const Vector3& time);

  void Start() override;

 private:
  Clock clock_;
};

}  // namespace tw
