#pragma once
// Registers the game's three notification channels when the app starts, clears what earlier runs
// left scheduled, and schedules single notifications for the rest of the game. The first manager
// created is kept for the whole run (its object survives scene loads); a later one removes its own
// object. Starts before every other component, so the reminders and scene notifications that
// start in the same frame find the channels registered and the old schedule cleared.
// Main thread only.

#include <optional>
#include <string>

#include "platform/runtime/Engine.h"
#include "platform/runtime/SceneInstance.h"
#include "platform/sdk/notifications/LocalNotifications.h"

namespace tw {

class NotificationManager : public Component {
 public:
  // Script order: starts ahead of the default 0 of DailyRetentionCaller and NotificationInstance.
  static constexpr int kExecutionOrder = -100;

  // Icons of scene-configured notifications (the app's drawable resource names).
  static inline std::string smallIconName = "icon_0";
  static inline std::string largeIconName = "icon_1";
  // Icons of the retention reminders.
  std::string retentionIconName = "icon_0";
  std::string retentionLargeIconName = "icon_1";

  static void Reflect(TypeBuilder<NotificationManager>& t);

  // The single manager, or nullptr before one was created.
  static NotificationManager* Instance() { return SceneInstance<NotificationManager>::Remembered(); }

  // The platform layer used for everything (set when the component is created).
  LocalNotifications* manager() const { return manager_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Schedules one notification at `deliveryTime` on `channelId` ("game_channel0" when empty).
  void SendNotification(const std::string& title, const std::string& body, WallClock::Instant deliveryTime,
                        NotificationClockKind clockKind, int uniqueId, std::optional<int> badgeNumber, bool reschedule,
                        const std::string& channelId, const std::string& smallIcon, const std::string& largeIcon);
  // Schedules a reminder `seconds` from now by the UTC clock on "reminder_channel1".
  void RetentionReminderTest(int seconds, const std::string& _title, const std::string& _body, int unique_id);

 private:
  LocalNotifications* manager_ = nullptr;  // engine service: outlives every component
};

}  // namespace tw
