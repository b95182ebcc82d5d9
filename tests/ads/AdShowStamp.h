#pragma once
// What the real adapters do when they show an ad: stamp the facade's last-shown time.

#include "ads/ShowAdsController.h"

namespace tw::AdShowStamp {

// A plain or rewarded full-screen ad, told apart by the facade's current-call switch.
inline void FullScreen() {
  ShowAdsController* f = ShowAdsController::Instance();
  const float now = static_cast<float>(Time::GameTime());
  if (f->isCurrentCallIsRewardedCall) f->lastTimeRewardedInterstitialAdCalled = now;
  else f->lastTimeInterstitialAdCalled = now;
}

inline void AppOpen() { ShowAdsController::Instance()->lastTimeAppOpenAdCalled = static_cast<float>(Time::GameTime()); }

}  // namespace tw::AdShowStamp
