/*
 * Turns the fields set in the scene into one scheduled notification. Start resolves the channel,
 * rejects unusable times, works out the delivery instant and hands everything to
 * NotificationManager::SendNotification. The manager's own Start should have run by then, since it
 * cancels whatever was scheduled earlier. The static helpers use no component state and can be
 * called on their own.
 */
#include "services/NotificationInstance.h"

#include <chrono>
#include <cmath>
#include <tuple>

#include "platform/log/Log.h"
#include "services/NotificationManager.h"

namespace tw {

TW_REGISTER_COMPONENT(NotificationInstance);

void NotificationInstance::Reflect(TypeBuilder<NotificationInstance>& t) {
  t.Field("notificationTimeToSend", &NotificationInstance::notificationTimeToSend)
      .Field("uniqueId", &NotificationInstance::uniqueId)
      .Field("timeInHoursAndMinutesAndSeconds", &NotificationInstance::timeInHoursAndMinutesAndSeconds)
      .Field("timeToTriggerType", &NotificationInstance::timeToTriggerType)
      .Field("notificationChannel_Type", &NotificationInstance::notificationChannel_Type)
      .Field("doRepeat", &NotificationInstance::doRepeat)
      .Field("notificationTitle", &NotificationInstance::notificationTitle)
      .Field("notificationSubtitleText", &NotificationInstance::notificationSubtitleText)
      .Field("_channelId", &NotificationInstance::_channelId);
}

// These ids must match the channels that NotificationManager::Start registers; a change to one
// belongs in both places.
std::string NotificationInstance::ChannelIdOf(NotificationChannel_type type) {
  switch (type) {
    case NotificationChannel_type::DailyRewardChannel:
      return "game_channel0";
    case NotificationChannel_type::ReminderToOpenGameChannel:
      return "reminder_channel1";
    case NotificationChannel_type::DefaultChannel:
      return "news_channel2";
  }
  return "";
}

// At 14:30:00, a target of 9:00:00 gives tomorrow, while 14:30:00 and 20:00:00 both give today.
CivilTime NotificationInstance::NextTimeOfDay(const CivilTime& nowLocal, float hours, float minutes, float seconds) {
  CivilTime target = nowLocal;
  // Fractions are cut off, not carried into the smaller unit: 9.5 hours means 9 o'clock here,
  // whereas a delay counts the half hour.
  target.hour = static_cast<int>(hours);
  target.minute = static_cast<int>(minutes);
  target.second = static_cast<int>(seconds);
  // Earlier than now, hour first, then minute, then second: tomorrow; equal to the second: today.
  if (std::tie(target.hour, target.minute, target.second) < std::tie(nowLocal.hour, nowLocal.minute, nowLocal.second)) {
    // AddDays carries over month and year ends; only the date is copied, so the target keeps its
    // own time of day.
    CivilTime tomorrow = nowLocal.AddDays(1);
    target.year = tomorrow.year;
    target.month = tomorrow.month;
    target.day = tomorrow.day;
  }
  // Out-of-range scene values (25 h, 75 min) roll over the way the calendar does.
  return CivilTime::FromSecondsSinceEpoch(target.SecondsSinceEpoch());
}

bool NotificationInstance::InRange(const Vector3& time) {
  // Each part is at most kMaxPartSeconds: whole-number conversions and instant sums cannot overflow.
  const double parts[] = {double{time.x} * 3600.0, double{time.y} * 60.0, double{time.z}};
  for (double seconds : parts) {
    // NaN needs the finiteness test, because comparing it with the limit is false and would let it
    // through. Negative values are judged by size. For hours the limit falls at 87840, which is
    // exactly 316224000 s and still passes.
    if (!std::isfinite(seconds) || std::abs(seconds) > kMaxPartSeconds) return false;
  }
  return true;
}

void NotificationInstance::Start() {
  std::string channel = ChannelIdOf(notificationChannel_Type);
  // For an unknown type the channel id set in the scene stays; if that is empty too,
  // SendNotification falls back to "game_channel0".
  if (!channel.empty()) _channelId = channel;

  const Vector3& v = timeInHoursAndMinutesAndSeconds;
  // Has to come before the conversions below: casting a float that does not fit an int is
  // undefined behaviour.
  if (!InRange(v)) {
    Log::Error("NotificationInstance '" + gameObject().name() + "': time (" + std::to_string(v.x) + " h, " +
               std::to_string(v.y) + " min, " + std::to_string(v.z) + " s) is out of range; notification " +
               std::to_string(uniqueId) + " not scheduled");
    return;
  }
  WallClock& wallClock = WallClock::Of(engine());
  // An injected clock replaces only the current instant; conversions to and from local time still
  // go through the WallClock.
  WallClock::Instant now = clock_ ? clock_() : wallClock.Now();
  WallClock::Instant at;
  if (timeToTriggerType == TimeToTriggerType::FixTime) {
    at = wallClock.FromLocal(NextTimeOfDay(wallClock.ToLocal(now), v.x, v.y, v.z));
  } else {
    double delay = double{v.x} * 3600.0 + double{v.y} * 60.0 + double{v.z};
    // 1.5 h and 10 min give 5400 + 600 = 6000 s, added to now and cut to the clock's own tick.
    at = now + std::chrono::duration_cast<WallClock::Instant::duration>(std::chrono::duration<double>(delay));
  }
  // Filled in before the manager is looked up, so it holds the computed time even when nothing
  // gets scheduled.
  notificationTimeToSend = wallClock.ToLocal(at).ToString();

  NotificationManager* manager = NotificationManager::Instance();
  if (!manager) {
    Log::Error("NotificationInstance '" + gameObject().name() + "': no NotificationManager; notification " +
               std::to_string(uniqueId) + " not scheduled");
    return;
  }
  manager->SendNotification(notificationTitle, notificationSubtitleText, at, NotificationClockKind::Local, uniqueId,
                            std::nullopt, doRepeat, _channelId, NotificationManager::smallIconName,
                            NotificationManager::largeIconName);
}

}  // namespace tw
