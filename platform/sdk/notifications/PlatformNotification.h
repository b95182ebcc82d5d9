#pragma once
// One notification as the local-notifications layer creates, schedules and stores it.

#include <chrono>
#include <optional>
#include <string>

namespace tw {

// Which clock a delivery time was computed from; the instant is the same either way, the kind
// decides how it is shown.
enum class NotificationClockKind { Utc, Local };

struct PlatformNotification {
  int id = 0;  // a later notification with the same id replaces the earlier one
  std::string title;
  std::string text;                                  // body
  std::string group;                                 // the channel id
  std::chrono::system_clock::time_point fireTime{};  // the delivery instant
  NotificationClockKind fireTimeKind = NotificationClockKind::Local;
  std::string smallIcon;
  std::string largeIcon;
  std::optional<int> badgeNumber;
  bool reschedule = false;  // kept scheduled when the device restarts
};

}  // namespace tw
