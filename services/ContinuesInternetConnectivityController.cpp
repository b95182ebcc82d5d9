/*
 * Polls reachability from the frame update and switches the game between running and frozen. The
 * offline screen's active state is the memory of the last outcome, so a check changes something
 * only when reachability and the screen disagree. With no screen assigned, the game is never
 * frozen.
 */
#include "services/ContinuesInternetConnectivityController.h"

#include "platform/net/WebService.h"
#include "services/AdFacadeLink.h"

namespace tw {

TW_REGISTER_COMPONENT(ContinuesInternetConnectivityController);

void ContinuesInternetConnectivityController::Reflect(TypeBuilder<ContinuesInternetConnectivityController>& t) {
  Singleton::Reflect(t);
  t.Field("waitTimeToCheck", &ContinuesInternetConnectivityController::waitTimeToCheck)
      .Field("internetConnectivityCanvas", &ContinuesInternetConnectivityController::internetConnectivityCanvas)
      .Field("timeCounter", &ContinuesInternetConnectivityController::timeCounter)
      .Field("lastTimeScale", &ContinuesInternetConnectivityController::lastTimeScale);
}

void ContinuesInternetConnectivityController::Update() {
  // The fixed step, not the frame time: the period is a frame count that also runs at time scale 0.
  timeCounter += Time::FixedDeltaTime();
  if (timeCounter < waitTimeToCheck) return;
  timeCounter = 0.0f;

  bool reachable = engine().GetService<WebService>().IsReachable();
  GameObject* screen = internetConnectivityCanvas.Get();
  bool shown = screen && screen->activeInHierarchy();
  if (reachable && shown) {
    Time::SetTimeScale(lastTimeScale);
    screen->SetActive(false);
    if (AdFacadeLink* ads = AdFacadeLink::Find()) ads->ShowInterstitialAd(true, false);
  } else if (!reachable && !shown && screen) {
    // Saved before the zero is written; the other way round, the return to online would restore 0
    // and leave the game frozen. While the screen shows, later offline checks skip this branch and
    // keep the saved value.
    lastTimeScale = Time::TimeScale();
    Time::SetTimeScale(0.0f);
    screen->SetActive(true);
  }
}

}  // namespace tw
