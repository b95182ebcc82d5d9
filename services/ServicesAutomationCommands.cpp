// Automation commands of the service layer (see docs/automation.md):
//   firebase                          -> {ready, checksStarted, consent, reportUncaughtExceptionsAsFatal,
//                                         crashlyticsCollectionEnabled, token}
//   firebase.message {from, data?}    -> queues a cloud message for the next frame
//   notifications                     -> {initialized, permission, channels, scheduled, delivered}
//   wallclock {advance?: seconds}     -> moves the device clock on; {utc, local}

#include "platform/automation/AutomationServer.h"
#include "platform/sdk/firebase/FirebaseSdk.h"
#include "platform/sdk/notifications/LocalNotifications.h"
#include "platform/sdk/notifications/NotificationPermission.h"
#include "platform/sdk/notifications/WallClock.h"
#include "services/CrashlyticsInit.h"

namespace tw {
namespace {

Json FirebaseState(Engine& engine, const Json&) {
  FirebaseSdk& sdk = FirebaseSdk::Of(engine);
  CrashlyticsInit* init = CrashlyticsInit::Instance();
  Json consent = Json::object();
  // A status other than Granted is reported as "denied".
  for (const auto& [type, status] : sdk.consent())
    consent[FirebaseConsentTypeName(type)] = status == FirebaseConsentStatus::Granted ? "granted" : "denied";
  // False both while no CrashlyticsInit exists and while the existing one has no app yet; the null
  // test must come first.
  return Json{{"ready", init && init->app != nullptr},
              {"checksStarted", sdk.checksStarted()},
              {"consent", consent},
              {"reportUncaughtExceptionsAsFatal", sdk.reportUncaughtExceptionsAsFatal()},
              {"crashlyticsCollectionEnabled", sdk.crashlyticsCollectionEnabled()},
              {"token", sdk.token()}};
}

Json FirebaseMessageCommand(Engine& engine, const Json& request) {
  // All checks throw before InjectMessage is reached, so a request with one bad entry queues
  // nothing, even when the entries before it were good.
  if (!request.contains("from") || !request["from"].is_string())
    throw AutomationError("firebase.message: from must be a text");
  FirebaseMessage message;
  message.from = request["from"].get<std::string>();
  // The data object is optional; without it the message goes out with no entries added.
  if (request.contains("data")) {
    if (!request["data"].is_object()) throw AutomationError("firebase.message: data must be an object of texts");
    for (const auto& [key, value] : request["data"].items()) {
      if (!value.is_string()) throw AutomationError("firebase.message: data." + key + " must be a text");
      message.data[key] = value.get<std::string>();
    }
  }
  FirebaseSdk::Of(engine).InjectMessage(std::move(message));
  return Json{{"queued", true}};
}

// Starts from the notification's own JSON form and adds the same instant twice: once in UTC, once
// through the device clock's local zone. Both are given whatever clock kind the notification was
// scheduled with.
Json Describe(const WallClock& clock, const PlatformNotification& n) {
  Json j = LocalNotifications::ToJson(n);
  j["deliveryUtc"] = CivilTime::FromSecondsSinceEpoch(WallClock::SecondsOf(n.fireTime)).ToString();
  j["deliveryLocal"] = clock.ToLocal(n.fireTime).ToString();
  return j;
}

Json NotificationsCommand(Engine& engine, const Json&) {
  LocalNotifications& layer = LocalNotifications::Of(engine);
  const WallClock& clock = WallClock::Of(engine);
  // Indexed below by the numeric value of the permission state, so the order here must match that
  // enum. A state added there needs a text here, or the index runs past the end of the array.
  static const char* const kPermission[] = {"not-asked", "granted", "denied"};
  Json channels = Json::array();
  for (const NotificationChannel& c : layer.channels())
    channels.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}});
  Json scheduled = Json::array();
  // Scheduled and delivered entries go through the same Describe, so a test can compare an entry's
  // fields before and after delivery.
  for (const PlatformNotification& n : layer.scheduled()) scheduled.push_back(Describe(clock, n));
  Json delivered = Json::array();
  for (const PlatformNotification& n : layer.delivered()) delivered.push_back(Describe(clock, n));
  return Json{{"initialized", layer.initialized()},
              {"permission", kPermission[static_cast<int>(NotificationPermission::Of(engine).state())]},
              {"channels", channels},
              {"scheduled", scheduled},
              {"delivered", delivered}};
}

Json WallClockCommand(Engine& engine, const Json& request) {
  WallClock& clock = WallClock::Of(engine);
  if (request.contains("advance")) {
    // The type is tested before the value is read, because get<double>() on a text would throw the
    // JSON library's exception instead of an AutomationError. Zero is accepted.
    if (!request["advance"].is_number() || request["advance"].get<double>() < 0)
      throw AutomationError("wallclock: advance must be a number of seconds, 0 or more");
    // Advance refuses a step that would pass WallClock::Latest(); the error then names that limit
    // in UTC, so the caller can pick a smaller step.
    if (!clock.Advance(request["advance"].get<double>())) {
      std::string latest = CivilTime::FromSecondsSinceEpoch(WallClock::SecondsOf(WallClock::Latest())).ToString();
      throw AutomationError("wallclock: advance would move the clock past " + latest + " UTC");
    }
  }
  // Read after the move, so the answer already holds the new time. Without "advance" the command
  // only reads the clock.
  return Json{{"utc", clock.NowUtc().ToString()}, {"local", clock.NowLocal().ToString()}};
}

}  // namespace

// These texts are the command names a request uses. The error messages above repeat them as
// prefixes, so a renamed command needs its messages changed too.
TW_AUTOMATION_COMMAND("firebase", FirebaseState);
TW_AUTOMATION_COMMAND("firebase.message", FirebaseMessageCommand);
TW_AUTOMATION_COMMAND("notifications", NotificationsCommand);
TW_AUTOMATION_COMMAND("wallclock", WallClockCommand);

}  // namespace tw
