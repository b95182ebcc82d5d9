/*
 * Polls the ad services about once per second and turns their shared interval and elapsed time
 * into a text and a bar. It keeps no ad timing of its own; waitTime only spaces the refreshes.
 */
#include "ads/NextAdTimerUIController.h"

#include <algorithm>
#include <string>

#include "ads/ShowAdsController.h"
#include "ads/ShowAdsPeriodicallyGamePlay.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tw {

TW_REGISTER_COMPONENT(NextAdTimerUIController);

void NextAdTimerUIController::Reflect(TypeBuilder<NextAdTimerUIController>& t) {
  t.Field("adTimerPanel", &NextAdTimerUIController::adTimerPanel)
      .Field("fillerBar", &NextAdTimerUIController::fillerBar)
      .Field("secondsValueText", &NextAdTimerUIController::secondsValueText)
      .Field("waitTime", &NextAdTimerUIController::waitTime);
}

int NextAdTimerUIController::RemainingTimeToShowAd() const {
  const ShowAdsController* ads = ShowAdsController::Instance();
  const ShowAdsPeriodicallyGamePlay* periodic = ShowAdsPeriodicallyGamePlay::Instance();
  if (!ads || !periodic) return 0;
  // With an interval of 60 and 12.4 elapsed, 47.6 is cut to 47 and gives 50. At 60 elapsed the
  // result is still 3, while the bar is already full.
  return static_cast<int>(ads->inGameAdsDelayTime - periodic->timeCounterToShowAd) + 3;
}

void NextAdTimerUIController::Update() {
  waitTime = std::max(0.0f, waitTime - static_cast<float>(Time::DeltaTime()));
  if (waitTime > 0.0f) return;
  // Set before the checks below, so the hidden state is also rechecked only once per second.
  waitTime = 1.0f;

  const ShowAdsController* ads = ShowAdsController::Instance();
  const ShowAdsPeriodicallyGamePlay* periodic = ShowAdsPeriodicallyGamePlay::Instance();
  GameObject* panel = adTimerPanel.Get();
  if (!ads || !periodic || !ads->showInterstitialAdsFlag || !ads->doShowInGameAds) {
    if (panel && panel->activeSelf()) panel->SetActive(false);
    return;
  }
  if (panel && !panel->activeSelf()) panel->SetActive(true);
  if (Text* seconds = secondsValueText.Get())
    seconds->text = std::to_string(std::clamp(RemainingTimeToShowAd(), 0, 500)) + " SEC";
  if (Image* fill = fillerBar.Get()) {
    // An interval of zero or less would make the division meaningless, so the bar counts as full.
    // Otherwise 15 of 60 gives 0.25.
    const float share = ads->inGameAdsDelayTime > 0.0f ? periodic->timeCounterToShowAd / ads->inGameAdsDelayTime : 1.0f;
    fill->fillAmount = std::clamp(share, 0.0f, 1.0f);
  }
}

}  // namespace tw
