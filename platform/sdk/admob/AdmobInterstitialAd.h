#pragma once
// A loaded AdMob interstitial, shown with Show().

#include "platform/sdk/admob/AdmobFullScreenAd.h"

namespace tw {

class AdmobInterstitialAd : public AdmobFullScreenAd {
 public:
  // Shows the ad; one that cannot show raises onAdFullScreenContentFailed instead.
  virtual void Show() = 0;
};

}  // namespace tw
