#pragma once
// The local-notifications layer of the device: channels, creating, scheduling and cancelling
// notifications, and whether it has been initialised. Scheduled notifications are kept in the
// preference store (one JSON text under kStoreKey), so they survive the game's restarts as they
// survive an app restart on the phone. While the game runs, a notification whose time has come is
// delivered at the end of that frame through the presenter (a desktop notification where one is
// installed), else as an in-game toast; a log line is written either way. Without the notification
// permission a due notification is dropped unseen, as the phone does.
// Settings: "device.notificationsSupported" (default true): false makes CreateNotification answer
// none. One per engine; main thread only.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/sdk/Toast.h"
#include "platform/sdk/notifications/NotificationChannel.h"
#include "platform/sdk/notifications/NotificationPermission.h"
#include "platform/sdk/notifications/PendingNotification.h"
#include "platform/sdk/notifications/PlatformNotification.h"
#include "platform/sdk/notifications/WallClock.h"

namespace tw {

class LocalNotifications final : public EngineService, public EngineSystem {
 public:
  // Preference-store key of the scheduled list (string: JSON array).
  static constexpr const char* kStoreKey = "LocalNotifications";
  // Shows one due notification; answers false when it could not, so the toast is used instead.
  using Presenter = std::function<bool(const PlatformNotification&)>;

  // Loads what earlier runs scheduled and joins the engine's frame.
  explicit LocalNotifications(Engine& engine) : engine_(engine) {
    std::string error;
    std::optional<std::vector<PlatformNotification>> stored = Parse(engine_.prefs().GetString(kStoreKey, "[]"), &error);
    if (stored) {
      scheduled_ = std::move(*stored);
    } else {
      Log::Error("LocalNotifications: the stored schedule under '" + std::string(kStoreKey) + "' is unreadable (" +
                 error + "); starting with none");
    }
    engine_.AddSystem(this);
  }
  ~LocalNotifications() override { engine_.RemoveSystem(this); }
  LocalNotifications(const LocalNotifications&) = delete;
  LocalNotifications& operator=(const LocalNotifications&) = delete;

  // Registers the channels (replacing any of the same id) and marks the layer initialised.
  void Initialize(const std::vector<NotificationChannel>& channels) {
    for (const NotificationChannel& c : channels) {
      auto it = std::find_if(channels_.begin(), channels_.end(), [&](const auto& x) { return x.id == c.id; });
      if (it != channels_.end()) *it = c;
      else channels_.push_back(c);
    }
    initialized_ = true;
  }
  bool initialized() const { return initialized_; }
  const std::vector<NotificationChannel>& channels() const { return channels_; }

  // A blank notification, or none on a device without notification support.
  std::optional<PlatformNotification> CreateNotification() const {
    if (!engine_.settings().GetBool("device.notificationsSupported", true)) return std::nullopt;
    return PlatformNotification{};
  }

  // Schedules `notification`, replacing a scheduled one with the same id.
  PendingNotification ScheduleNotification(const PlatformNotification& notification) {
    std::erase_if(scheduled_, [&](const PlatformNotification& n) { return n.id == notification.id; });
    scheduled_.push_back(notification);
    SortAndStore();
    return PendingNotification(notification.id, [this](int id, bool value) {
      for (PlatformNotification& n : scheduled_) {
        if (n.id == id) n.reschedule = value;
      }
      SortAndStore();
    });
  }

  void CancelAllNotifications() {
    scheduled_.clear();
    SortAndStore();
  }

  // Scheduled notifications, soonest first.
  const std::vector<PlatformNotification>& scheduled() const { return scheduled_; }
  // Notifications delivered during this run, oldest first.
  const std::vector<PlatformNotification>& delivered() const { return delivered_; }

  void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

  // Delivers what has come due by the wall clock.
  void EndFrame() override {
    if (scheduled_.empty()) return;
    WallClock::Instant now = WallClock::Of(engine_).Now();
    if (scheduled_.front().fireTime > now) return;
    std::vector<PlatformNotification> due;
    while (!scheduled_.empty() && scheduled_.front().fireTime <= now) {
      due.push_back(scheduled_.front());
      scheduled_.erase(scheduled_.begin());
    }
    SortAndStore();
    for (const PlatformNotification& n : due) Deliver(n);
  }

  // --- stored form ---
  static nlohmann::json ToJson(const PlatformNotification& n) {
    nlohmann::json j = {
        {"id", n.id},
        {"title", n.title},
        {"text", n.text},
        {"group", n.group},
        {"fireTimeMs", std::chrono::duration_cast<std::chrono::milliseconds>(n.fireTime.time_since_epoch()).count()},
        {"clock", n.fireTimeKind == NotificationClockKind::Utc ? "utc" : "local"},
        {"smallIcon", n.smallIcon},
        {"largeIcon", n.largeIcon},
        {"reschedule", n.reschedule}};
    if (n.badgeNumber) j["badge"] = *n.badgeNumber;
    return j;
  }

  // The stored list, or none (with the reason in `error`) for text that is not one. The store
  // is outside data: every field is checked for its type and range before it is read, so a
  // damaged entry never throws or yields an instant the clock cannot hold.
  static std::optional<std::vector<PlatformNotification>> Parse(const std::string& text, std::string* error) {
    auto fail = [error](const std::string& why) -> std::optional<std::vector<PlatformNotification>> {
      if (error) *error = why;
      return std::nullopt;
    };
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) return fail("not a JSON array");
    // Instants are kept to the clock's tick, so only milliseconds within its range are accepted.
    using Ms = std::chrono::milliseconds;
    const int64_t maxMs = std::chrono::duration_cast<Ms>(WallClock::Instant::duration::max()).count();
    const int64_t minMs = std::chrono::duration_cast<Ms>(WallClock::Instant::duration::min()).count();
    std::vector<PlatformNotification> out;
    for (const nlohmann::json& e : j) {
      if (!e.is_object() || !e.contains("id") || !e["id"].is_number_integer() || !e.contains("fireTimeMs") ||
          !e["fireTimeMs"].is_number_integer()) {
        return fail("an entry without an integer id and fireTimeMs");
      }
      const nlohmann::json& id = e["id"];
      if (id.is_number_unsigned() ? id.get<uint64_t>() > uint64_t{INT32_MAX}
                                  : (id.get<int64_t>() < INT32_MIN || id.get<int64_t>() > INT32_MAX)) {
        return fail("an id out of range: " + id.dump());
      }
      const nlohmann::json& ms = e["fireTimeMs"];
      if (ms.is_number_unsigned() ? ms.get<uint64_t>() > static_cast<uint64_t>(maxMs)
                                  : (ms.get<int64_t>() < minMs || ms.get<int64_t>() > maxMs)) {
        return fail("a fireTimeMs out of the clock's range: " + ms.dump());
      }
      for (const char* key : {"title", "text", "group", "clock", "smallIcon", "largeIcon"}) {
        if (e.contains(key) && !e[key].is_string()) return fail(std::string("a ") + key + " that is not a text");
      }
      if (e.contains("reschedule") && !e["reschedule"].is_boolean())
        return fail("a reschedule that is not true or false");
      if (e.contains("badge") && !e["badge"].is_number_integer()) return fail("a badge that is not a whole number");
      PlatformNotification n;
      n.id = static_cast<int>(id.get<int64_t>());
      n.fireTime = WallClock::Instant(std::chrono::duration_cast<WallClock::Instant::duration>(Ms(ms.get<int64_t>())));
      n.title = e.value("title", "");
      n.text = e.value("text", "");
      n.group = e.value("group", "");
      n.fireTimeKind = e.value("clock", "local") == "utc" ? NotificationClockKind::Utc : NotificationClockKind::Local;
      n.smallIcon = e.value("smallIcon", "");
      n.largeIcon = e.value("largeIcon", "");
      n.reschedule = e.value("reschedule", false);
      if (e.contains("badge")) n.badgeNumber = static_cast<int>(e["badge"].get<int64_t>());
      out.push_back(std::move(n));
    }
    return out;
  }

  static LocalNotifications& Of(Engine& engine) { return engine.GetService<LocalNotifications>(); }

 private:
  void SortAndStore() {
    std::stable_sort(
        scheduled_.begin(), scheduled_.end(),
        [](const PlatformNotification& a, const PlatformNotification& b) { return a.fireTime < b.fireTime; });
    nlohmann::json list = nlohmann::json::array();
    for (const PlatformNotification& n : scheduled_) list.push_back(ToJson(n));
    engine_.prefs().SetString(kStoreKey, list.dump());
  }

  void Deliver(const PlatformNotification& n) {
    if (!NotificationPermission::Of(engine_).HasUserAuthorizedPermission(NotificationPermission::kPostNotifications)) {
      Log::Info("Notification " + std::to_string(n.id) + " not shown: notifications are not permitted");
      return;
    }
    delivered_.push_back(n);
    bool shown = false;
    if (presenter_) {
      try {
        shown = presenter_(n);
      } catch (const std::exception& e) {
        Log::Error(std::string("LocalNotifications: the desktop notification failed: ") + e.what());
      }
    }
    Log::Info("Notification " + std::to_string(n.id) + " on " + n.group + ": " + n.title + " - " + n.text);
    if (!shown) Toast::Of(engine_).Show(n.title + ": " + n.text);
  }

  Engine& engine_;
  bool initialized_ = false;
  std::vector<NotificationChannel> channels_;
  std::vector<PlatformNotification> scheduled_;  // soonest first
  std::vector<PlatformNotification> delivered_;
  Presenter presenter_;
};

}  // namespace tw
