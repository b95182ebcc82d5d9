/*
 * Awake settles which caller stays, Start hands four reminders to the NotificationManager, and
 * OnDestroy gives up the remembered place. The manager's Start has to come first, because it
 * initialises the notification layer and clears the schedule.
 */
#include "services/DailyRetentionCaller.h"

#include <stdexcept>

#include "platform/log/Log.h"
#include "services/NotificationManager.h"

namespace tw {

TW_REGISTER_COMPONENT(DailyRetentionCaller);

void DailyRetentionCaller::Reflect(TypeBuilder<DailyRetentionCaller>&) {}

void DailyRetentionCaller::Awake() {
  if (DailyRetentionCaller* running = SceneInstance<DailyRetentionCaller>::Remembered(); running && running != this) {
    engine().Destroy(&gameObject());
    return;
  }
  SceneInstance<DailyRetentionCaller>::Remember(this);
  transform().SetParent(nullptr, true);
  engine().DontDestroyOnLoad(&gameObject());
}

void DailyRetentionCaller::Start() {
  // A duplicate that Awake has given up for destruction must not schedule the reminders a second
  // time.
  if (Instance() != this) return;
  try {
    NotificationManager* manager = NotificationManager::Instance();
    // Thrown only to reach the catch below, so a missing manager ends as a log line.
    if (!manager) throw std::runtime_error("no NotificationManager to schedule the retention reminders with");
    // The layer reports not initialised when the manager has not started: no reminders this run.
    if (!manager->manager() || !manager->manager()->initialized()) return;
    const std::string title = "We miss you!";
    const std::string away = "You've been away for ";
    // The last argument is the notification id: 2 to 5 are distinct, so no reminder replaces
    // another. 82800 s is 23 hours, and 600000 s is 6 days 22 h 40 min.
    manager->RetentionReminderTest(7200, title, away + "2" + " hours", 2);
    manager->RetentionReminderTest(43200, title, away + "12" + " hours", 3);
    manager->RetentionReminderTest(82800, title, away + "1" + " day", 4);
    manager->RetentionReminderTest(600000, title, away + "7" + " day", 5);
  } catch (const std::exception& e) {
    Log::Error(std::string("DailyRetentionCaller: ") + e.what());
  }
}

void DailyRetentionCaller::OnDestroy() { SceneInstance<DailyRetentionCaller>::Forget(this); }

}  // namespace tw
