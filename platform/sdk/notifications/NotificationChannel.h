#pragma once
// One notification channel as the phone's notification settings show it.

#include <string>
#include <vector>

namespace tw {

enum class NotificationImportance { Low, Default, High };

struct NotificationChannel {
  std::string id;                                                       // what notifications name as their group
  std::string name;                                                     // shown in the phone's settings
  std::string description;                                              // shown under the name
  NotificationImportance importance = NotificationImportance::Default;  // High pops up over other apps
  bool canShowBadge = true;
  bool enableLights = false;
  bool enableVibration = true;
  bool lockScreenPublic = true;       // shown in full on the lock screen
  std::vector<int> vibrationPattern;  // milliseconds: wait, vibrate, pause, vibrate, ...
};

}  // namespace tw
