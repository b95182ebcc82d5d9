#pragma once
// Brings up Firebase when the app starts: grants the analytics consent, waits for the SDK's
// dependency check (a background task whose continuation comes back through the main-thread
// dispatcher), then switches on crash reporting, listens to cloud messaging and asks for the
// notification permission. `app` doubles as the sign that Firebase is ready. Single instance
// (Singleton) on a surviving service object; main thread only.

#include <string>

#include "platform/sdk/firebase/FirebaseSdk.h"
#include "util/Singleton.h"

namespace tw {

class CrashlyticsInit : public Singleton<CrashlyticsInit> {
 public:
  // The SDK's default app once the dependency check succeeded; nullptr before and after a failed check.
  FirebaseApp* app = nullptr;

  static void Reflect(TypeBuilder<CrashlyticsInit>& t);

  void Awake() override;
  // Asks for the notification permission once the ad side's first-launch questions are answered.
  void Update() override;
  void OnDestroy() override;

  // Cloud-messaging handlers: only write to the log.
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const FirebaseMessage& message);

 private:
  void OnDependenciesChecked(DependencyStatus status);
  void AskForNotificationRequest();

  bool permissionPending_ = false;  // the permission is to be asked when nothing else asks the player
  int tokenSubscription_ = 0;       // FirebaseSdk handler ids, 0 when not subscribed
  int messageSubscription_ = 0;
};

}  // namespace tw
