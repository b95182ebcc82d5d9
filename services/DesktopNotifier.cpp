/*
 * Built with TIDEWATER_HAVE_LIBNOTIFY, this shows notifications through libnotify; built without
 * it, both functions just return false. NotificationManager asks Available in its Awake and, if
 * true, installs Show as the layer's presenter.
 */
#include "services/DesktopNotifier.h"

#include <cstdlib>
#include <string>

#include "platform/log/Log.h"

#ifdef TIDEWATER_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace tw {

bool DesktopNotifier::Available() {
#ifdef TIDEWATER_HAVE_LIBNOTIFY
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // A variable that is set but empty counts as no session.
  return bus && *bus;
#else
  return false;
#endif
}

bool DesktopNotifier::Show(const PlatformNotification& notification) {
#ifdef TIDEWATER_HAVE_LIBNOTIFY
  // A function-local static: notify_init runs at the first call and its result is kept, so a
  // failure is not retried during the run.
  static bool initialised = notify_init("Tidewater");
  static bool reported = false;
  auto fail = [](const std::string& why) {
    // The toast takes over; saying so once is enough for a run.
    if (!reported) Log::Warning("Desktop notifications unavailable (" + why + "); using in-game toasts");
    reported = true;
    return false;
  };
  if (!initialised) return fail("notify_init failed");
  NotifyNotification* n = notify_notification_new(notification.title.c_str(), notification.text.c_str(), nullptr);
  if (!n) return fail("notify_notification_new failed");
  GError* error = nullptr;
  bool shown = notify_notification_show(n, &error);
  // The reference is dropped before the result is examined, so success and failure both release
  // it.
  g_object_unref(G_OBJECT(n));
  if (!shown) {
    // The message is copied into a string because g_error_free releases the original.
    std::string why = error && error->message ? error->message : "notify_notification_show failed";
    if (error) g_error_free(error);
    return fail(why);
  }
  return true;
#else
  (void)notification;
  return false;
#endif
}

}  // namespace tw
