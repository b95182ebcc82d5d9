#include "services/CrashlyticsInit.h"

#include "platform/log/Log.h"
#include "platform/sdk/notifications/NotificationPermission.h"
#include "services/AdFacadeLink.h"
#include "util/TarnisMainThreadDispatcher.h"

namespace tw {

TW_REGISTER_COMPONENT(CrashlyticsInit);

void CrashlyticsInit::Reflect(TypeBuilder<CrashlyticsInit>& t) { Singleton::Reflect(t); }

void CrashlyticsInit::Awake() {
  try {
    Singleton::Awake();
    // A duplicate has lost its component: the instance in use does the start-up.
    if (Instance() != this) return;
    FirebaseSdk& sdk = FirebaseSdk::Of(engine());
    sdk.SetConsent({{FirebaseConsentType::AdUserData, FirebaseConsentStatus::Granted},
                    {FirebaseConsentType::AnalyticsStorage, FirebaseConsentStatus::Granted},
                    {FirebaseConsentType::AdPersonalization, FirebaseConsentStatus::Granted},
                    {FirebaseConsentType::AdStorage, FirebaseConsentStatus::Granted}});
    // The continuation holds a handle, not this pointer: the component may be gone by then.
    Ref<CrashlyticsInit> self(this);
    // The check runs on a thread of its own: its continuation is handed over under a ticket taken
    // now, so that a replay runs it in the frame its recording did.
    const TarnisMainThreadDispatcher::Ticket ticket = TarnisMainThreadDispatcher::Reserve();
    sdk.CheckAndFixDependenciesAsync(
        [ticket](std::function<void()> action) { TarnisMainThreadDispatcher::Enqueue(ticket, std::move(action)); },
        [self](DependencyStatus status) {
          if (CrashlyticsInit* init = self.Get()) init->OnDependenciesChecked(status);
        });
  } catch (const std::exception& e) {
    Log::Error(std::string("CrashlyticsInit: ") + e.what());
  }
}

void CrashlyticsInit::OnDestroy() {
  if (FirebaseSdk* sdk = engine().FindService<FirebaseSdk>()) {
    if (tokenSubscription_) sdk->RemoveTokenReceived(tokenSubscription_);
    if (messageSubscription_) sdk->RemoveMessageReceived(messageSubscription_);
  }
  tokenSubscription_ = messageSubscription_ = 0;
  Singleton::OnDestroy();
}

void CrashlyticsInit::OnDependenciesChecked(DependencyStatus status) {
  if (status != DependencyStatus::Available) {
    Log::Error(std::string("Could not resolve all Firebase dependencies: ") + DependencyStatusName(status) +
               "\nThe Firebase SDK is not safe to use here.");
    return;
  }
  FirebaseSdk& sdk = FirebaseSdk::Of(engine());
  app = sdk.DefaultInstance();
  sdk.SetReportUncaughtExceptionsAsFatal(true);
  sdk.SetCrashlyticsCollectionEnabled(true);
  Ref<CrashlyticsInit> self(this);
  tokenSubscription_ = sdk.AddTokenReceived([self](const std::string& token) {
    if (CrashlyticsInit* init = self.Get()) init->OnTokenReceived(token);
  });
  messageSubscription_ = sdk.AddMessageReceived([self](const FirebaseMessage& message) {
    if (CrashlyticsInit* init = self.Get()) init->OnMessageReceived(message);
  });
  // One question at a time: the permission waits for the consent question and form (Update).
  permissionPending_ = true;
  Update();
}

void CrashlyticsInit::Update() {
  if (!permissionPending_) return;
  const AdFacadeLink* ads = AdFacadeLink::Find();
  if (ads && !ads->FirstLaunchQuestionsSettled()) return;
  permissionPending_ = false;
  AskForNotificationRequest();
}

void CrashlyticsInit::OnTokenReceived(const std::string&) { Log::Info("Received Registration Token"); }

void CrashlyticsInit::OnMessageReceived(const FirebaseMessage& message) {
  Log::Info("Received a new message from: " + message.from);
}

void CrashlyticsInit::AskForNotificationRequest() {
  NotificationPermission& permission = NotificationPermission::Of(engine());
  const std::string name = NotificationPermission::kPostNotifications;
  if (permission.HasUserAuthorizedPermission(name)) {
    Log::Info("permission granted!!");
    return;
  }
  NotificationPermission::Callbacks callbacks;
  callbacks.granted = [](const std::string& p) { Log::Info(p + " PermissionCallbacks_PermissionGranted"); };
  callbacks.denied = [](const std::string& p) { Log::Info(p + " PermissionCallbacks_PermissionDenied"); };
  callbacks.deniedAndDontAskAgain = [](const std::string& p) { Log::Info(p + " PermissionDeniedAndDontAskAgain"); };
  permission.RequestUserPermission(name, callbacks);
}

}  // namespace tw
