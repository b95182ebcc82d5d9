#pragma once
// A loaded AdMob app-open ad, shown with Show(); it expires some hours after loading.

#include "platform/sdk/admob/AdmobFullScreenAd.h"

namespace tw {

class AdmobAppOpenAd : public AdmobFullScreenAd {
 public:
  // Shows the ad; one that cannot show raises onAdFullScreenContentFailed instead.
  virtual void Show() = 0;
};

}  // namespace tw
