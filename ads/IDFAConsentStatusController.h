#pragma once
// Starts the GameAnalytics SDK: on an iPhone after the app-tracking question (whatever the answer),
// elsewhere at once. Main thread only.

#include "platform/runtime/Engine.h"
#include "platform/sdk/analytics/GameAnalyticsAttListener.h"

namespace tw {

class IDFAConsentStatusController : public Component, public GameAnalyticsAttListener {
 public:
  static void Reflect(TypeBuilder<IDFAConsentStatusController>& t);

  void Start() override;

  // Answers of the tracking request; each one starts the SDK.
  void GameAnalyticsATTListenerNotDetermined() override;
  void GameAnalyticsATTListenerRestricted() override;
  void GameAnalyticsATTListenerDenied() override;
  void GameAnalyticsATTListenerAuthorized() override;

  // Whether the tracking question is asked before starting the SDK (iPhone builds only).
  static bool AsksForTracking();

 private:
  void InitializeAnalytics();
};

}  // namespace tw
