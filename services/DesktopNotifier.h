#pragma once
// Shows due local notifications as desktop notifications through libnotify, when the game runs
// in a desktop session (a session bus is announced in DBUS_SESSION_BUS_ADDRESS). Main thread only.

#include "platform/sdk/notifications/PlatformNotification.h"

namespace tw {

class DesktopNotifier {
 public:
  // Whether a desktop session is there to show notifications (and libnotify was built in).
  static bool Available();
  // Shows `notification`; false (logged once per run) when the notification service refused.
  static bool Show(const PlatformNotification& notification);
};

}  // namespace tw
