#pragma once
// A loaded rewarded AdMob interstitial: shown with a reward callback that runs once the player has earned it.

#include <functional>

#include "platform/sdk/admob/AdmobFullScreenAd.h"
#include "platform/sdk/admob/AdmobReward.h"

namespace tw {

class AdmobRewardedInterstitialAd : public AdmobFullScreenAd {
 public:
  using RewardCallback = std::function<void(const AdmobReward&)>;

  // Shows the ad; `onUserEarnedReward` runs (where the events run) once the reward is earned. One
  // that cannot show raises onAdFullScreenContentFailed instead.
  virtual void Show(RewardCallback onUserEarnedReward) = 0;
  // What the ad pays.
  virtual AdmobReward GetRewardItem() const = 0;
};

}  // namespace tw
