/*
 * Starts GameAnalytics once the question of tracking consent is settled. On iOS, Start asks for
 * authorization and passes this object as the listener, and initialization waits for the answer;
 * on other platforms it happens at once.
 */
#include "ads/IDFAConsentStatusController.h"

#include <string_view>

#include "platform/device/Application.h"
#include "platform/sdk/analytics/AnalyticsSdks.h"

namespace tw {

TW_REGISTER_COMPONENT(IDFAConsentStatusController);

void IDFAConsentStatusController::Reflect(TypeBuilder<IDFAConsentStatusController>&) {}

// "IPhonePlayer" is the platform name of an iOS device build.
bool IDFAConsentStatusController::AsksForTracking() {
  return std::string_view(Application::platform()) == "IPhonePlayer";
}

void IDFAConsentStatusController::Start() {
  if (AsksForTracking()) {
    AnalyticsSdks::Of(engine()).gameAnalytics().RequestTrackingAuthorization(*this);
  } else {
    InitializeAnalytics();
  }
}

void IDFAConsentStatusController::InitializeAnalytics() { AnalyticsSdks::Of(engine()).gameAnalytics().Initialize(); }

// Each of the four answers, refusal included, leads to the same initialization; the answer decides
// when analytics starts, not whether.
void IDFAConsentStatusController::GameAnalyticsATTListenerNotDetermined() { InitializeAnalytics(); }
void IDFAConsentStatusController::GameAnalyticsATTListenerRestricted() { InitializeAnalytics(); }
void IDFAConsentStatusController::GameAnalyticsATTListenerDenied() { InitializeAnalytics(); }
void IDFAConsentStatusController::GameAnalyticsATTListenerAuthorized() { InitializeAnalytics(); }

}  // namespace tw
