#pragma once
// The runtime permission to post notifications, as the phone's permission API offers it: ask
// whether it is granted, or request it with three answer callbacks. On the desktop the state comes
// from the setting "device.notificationPermission" ("granted", "denied" or "not-asked"); a
// request while not yet asked shows the (simulated) dialog, answered as the setting
// "device.notificationPermissionAnswer" says ("granted" by default, "denied" or
// "dont-ask-again"). "denied" means the player refused for good: no dialog comes up again.
// The phone remembers an answer between runs: a grant or a refusal for good is kept in the
// preference store under kStoreKey and read back at the next start (a setting other than
// "not-asked" still states the phone's permission outright). One per engine; main thread only.

#include <functional>
#include <string>

#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"

namespace tw {

enum class NotificationPermissionState { NotAsked, Granted, Denied };

class NotificationPermission final : public EngineService {
 public:
  // The permission name of the phone's notification permission.
  static constexpr const char* kPostNotifications = "android.permission.POST_NOTIFICATIONS";
  // Preference key of the remembered answer.
  static constexpr const char* kStoreKey = "NotificationPermission";

  // Answers to a request; any may be empty.
  struct Callbacks {
    std::function<void(const std::string&)> granted;
    std::function<void(const std::string&)> denied;
    std::function<void(const std::string&)> deniedAndDontAskAgain;
  };

  explicit NotificationPermission(Engine& engine) : engine_(engine) {
    std::string value = engine.settings().GetString("device.notificationPermission", "not-asked");
    if (value == "not-asked") value = engine.prefs().GetString(kStoreKey, "not-asked");
    if (value == "granted") state_ = NotificationPermissionState::Granted;
    else if (value == "denied") state_ = NotificationPermissionState::Denied;
    else if (value != "not-asked")
      Log::Warning("device.notificationPermission: unknown value '" + value + "', taken as not-asked");
  }

  NotificationPermissionState state() const { return state_; }
  // How many times the permission dialog came up this run.
  int dialogsShown() const { return dialogsShown_; }

  bool HasUserAuthorizedPermission(const std::string& permission) const {
    return permission == kPostNotifications && state_ == NotificationPermissionState::Granted;
  }

  // Answers at once through `callbacks`; only a permission never asked shows the dialog.
  void RequestUserPermission(const std::string& permission, const Callbacks& callbacks) {
    if (permission != kPostNotifications) {
      Call(callbacks.denied, permission);
      return;
    }
    switch (state_) {
      case NotificationPermissionState::Granted:
        Call(callbacks.granted, permission);
        return;
      case NotificationPermissionState::Denied:
        Call(callbacks.deniedAndDontAskAgain, permission);
        return;
      case NotificationPermissionState::NotAsked:
        break;
    }
    ++dialogsShown_;
    std::string answer = engine_.settings().GetString("device.notificationPermissionAnswer", "granted");
    Log::Info("Permission dialog: " + permission + " answered " + answer);
    if (answer == "granted") {
      state_ = NotificationPermissionState::Granted;
      engine_.prefs().SetString(kStoreKey, "granted");
      Call(callbacks.granted, permission);
    } else if (answer == "dont-ask-again") {
      state_ = NotificationPermissionState::Denied;
      engine_.prefs().SetString(kStoreKey, "denied");
      Call(callbacks.deniedAndDontAskAgain, permission);
    } else {
      // A plain refusal: the dialog may come up again at the next request.
      Call(callbacks.denied, permission);
    }
  }

  static NotificationPermission& Of(Engine& engine) { return engine.GetService<NotificationPermission>(); }

 private:
  static void Call(const std::function<void(const std::string&)>& fn, const std::string& permission) {
    if (fn) fn(permission);
  }

  Engine& engine_;
  NotificationPermissionState state_ = NotificationPermissionState::NotAsked;
  int dialogsShown_ = 0;
};

}  // namespace tw
