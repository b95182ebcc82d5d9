#pragma once
// The MAX SDK's per-format events. Every event names the ad unit it concerns; they are raised on
// the SDK's own thread (never the main thread), so handlers hand their work to the main thread.

#include <string>

#include "platform/runtime/Event.h"
#include "platform/sdk/max/MaxErrorInfo.h"
#include "platform/sdk/max/MaxReward.h"
#include "platform/sdk/max/MaxSdkAdInfo.h"

namespace tw {

// Interstitial and app-open ads.
struct MaxFullScreenAdCallbacks {
  Event<const std::string&, const MaxSdkAdInfo&> onAdLoaded;
  Event<const std::string&, const MaxErrorInfo&> onAdLoadFailed;
  Event<const std::string&, const MaxSdkAdInfo&> onAdDisplayed;
  Event<const std::string&, const MaxErrorInfo&, const MaxSdkAdInfo&> onAdDisplayFailed;
  Event<const std::string&, const MaxSdkAdInfo&> onAdClicked;
  Event<const std::string&, const MaxSdkAdInfo&> onAdHidden;
  Event<const std::string&, const MaxSdkAdInfo&> onAdRevenuePaid;
};

// Rewarded ads: the full-screen events and the reward.
struct MaxRewardedAdCallbacks : MaxFullScreenAdCallbacks {
  Event<const std::string&, const MaxReward&, const MaxSdkAdInfo&> onAdReceivedReward;
};

// Banners: a load (refreshes included), a failed load, a click, an impression's revenue.
struct MaxBannerCallbacks {
  Event<const std::string&, const MaxSdkAdInfo&> onAdLoaded;
  Event<const std::string&, const MaxErrorInfo&> onAdLoadFailed;
  Event<const std::string&, const MaxSdkAdInfo&> onAdClicked;
  Event<const std::string&, const MaxSdkAdInfo&> onAdRevenuePaid;
};

}  // namespace tw
