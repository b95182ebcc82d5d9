/*
 * Stands between the game's components and the LocalNotifications layer. Awake decides which
 * manager survives and fetches the layer, Start registers the channels and empties the old
 * schedule, and SendNotification turns its arguments into a platform notification. That order
 * matters: before Awake there is no layer to send to, and what is scheduled before Start is
 * cancelled by it. RetentionReminderTest is a shortcut that turns a delay into an instant and
 * sends it on the reminder channel.
 */
#include "services/NotificationManager.h"

#include <chrono>

#include "platform/log/Log.h"
#include "services/DesktopNotifier.h"

namespace tw {

TW_REGISTER_COMPONENT(NotificationManager);

namespace {

// The settings shared by the game's channels; only id, name and description differ.
NotificationChannel GameChannel(std::string id, std::string name, std::string description) {
  NotificationChannel c;
  c.id = std::move(id);
  c.name = std::move(name);
  c.description = std::move(description);
  c.importance = NotificationImportance::Default;  // pop-up style, not high priority
  c.canShowBadge = true;
  c.enableLights = false;
  c.enableVibration = true;
  c.lockScreenPublic = true;
  c.vibrationPattern = {0, 400, 200, 400};
  return c;
}

}  // namespace

void NotificationManager::Reflect(TypeBuilder<NotificationManager>& t) {
  // The explicit order matters because DailyRetentionCaller and NotificationInstance use this
  // manager from their own Start.
  t.ExecutionOrder(kExecutionOrder)
      .Field("retentionIconName", &NotificationManager::retentionIconName)
      .Field("retentionLargeIconName", &NotificationManager::retentionLargeIconName);
}

void NotificationManager::Awake() {
  if (NotificationManager* running = SceneInstance<NotificationManager>::Remembered(); running && running != this) {
    // A manager from an earlier scene already runs: this copy and its object go.
    engine().Destroy(&gameObject());
    // Leaves before the layer is fetched, so the copy neither takes the remembered place nor
    // replaces the presenter.
    return;
  }
  SceneInstance<NotificationManager>::Remember(this);
  transform().SetParent(nullptr, true);
  engine().DontDestroyOnLoad(&gameObject());
  manager_ = &LocalNotifications::Of(engine());
  // In a desktop session due notifications pop up on the desktop; elsewhere the layer's toast shows them.
  if (DesktopNotifier::Available()) manager_->SetPresenter(&DesktopNotifier::Show);
}

void NotificationManager::Start() {
  // Turns away a duplicate still waiting to be destroyed, which would otherwise cancel what has
  // been scheduled through the running manager.
  if (Instance() != this || !manager_) return;
  // The ids are repeated as text in NotificationInstance::ChannelIdOf, in SendNotification's
  // fallback and in RetentionReminderTest; keep them equal.
  manager_->Initialize({GameChannel("game_channel0", "Game Alerts", "Game notifications"),
                        GameChannel("news_channel2", "News", "News and Events"),
                        GameChannel("reminder_channel1", "Reminders", "Reminder notifications")});
  // Drops what earlier runs left scheduled, so each start begins with an empty schedule for the
  // components to fill again.
  if (manager_->initialized()) manager_->CancelAllNotifications();
}

void NotificationManager::OnDestroy() { SceneInstance<NotificationManager>::Forget(this); }

void NotificationManager::SendNotification(const std::string& title, const std::string& body,
                                           WallClock::Instant deliveryTime, NotificationClockKind clockKind,
                                           int uniqueId, std::optional<int> badgeNumber, bool reschedule,
                                           const std::string& channelId, const std::string& smallIcon,
                                           const std::string& largeIcon) {
  if (!manager_) return;
  std::optional<PlatformNotification> notification = manager_->CreateNotification();
  if (!notification) return;  // a device without notification support
  notification->title = title;
  notification->text = body;
  notification->group = channelId.empty() ? "game_channel0" : channelId;
  notification->fireTime = deliveryTime;
  notification->fireTimeKind = clockKind;
  notification->smallIcon = smallIcon;
  notification->largeIcon = largeIcon;
  // Scene-set ids and the retention reminders' 2 to 5 share one number space, and a repeated id
  // replaces the earlier notification.
  notification->id = uniqueId;
  // Without a badge number, the value that CreateNotification supplied stays.
  if (badgeNumber) notification->badgeNumber = *badgeNumber;
  PendingNotification pending = manager_->ScheduleNotification(*notification);
  // The reschedule flag is set on the handle that scheduling returns, so it can only follow that
  // call.
  pending.SetReschedule(reschedule);
}

void NotificationManager::RetentionReminderTest(int seconds, const std::string& _title, const std::string& _body,
                                                int unique_id) {
  // The delay becomes a fixed instant here: 7200 means two hours after this call, not after the
  // player leaves.
  WallClock::Instant at = WallClock::Of(engine()).Now() + std::chrono::seconds(seconds);
  SendNotification(_title, _body, at, NotificationClockKind::Utc, unique_id, std::nullopt, false, "reminder_channel1",
                   retentionIconName, retentionLargeIconName);
}

}  // namespace tw
