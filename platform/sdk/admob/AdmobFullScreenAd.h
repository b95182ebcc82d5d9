#pragma once
// What every full-screen AdMob ad (interstitial, rewarded, rewarded interstitial, app-open) offers
// once loaded: whether it can be shown now, its release, its response information, and its events.
// An ad shows once. Events are raised on the main thread once the SDK is told to, else on the
// SDK's thread; the calls may be made from either.

#include <optional>
#include <string>

#include "platform/runtime/Event.h"
#include "platform/sdk/admob/AdmobAdError.h"
#include "platform/sdk/admob/AdmobAdValue.h"
#include "platform/sdk/admob/AdmobResponseInfo.h"

namespace tw {

class AdmobFullScreenAd {
 public:
  virtual ~AdmobFullScreenAd() = default;

  // The ad is loaded, not yet shown, not destroyed and not expired. Starts nothing.
  virtual bool CanShowAd() const = 0;
  // Releases the ad: it can no longer show and raises no more events.
  virtual void Destroy() = 0;
  // The response that delivered this ad; none when the SDK has none.
  virtual std::optional<AdmobResponseInfo> GetResponseInfo() const = 0;
  // The ad unit it was loaded for.
  virtual const std::string& GetAdUnitID() const = 0;

  Event<const AdmobAdValue&> onAdPaid;  // the impression's value
  Event<> onAdImpressionRecorded;
  Event<> onAdClicked;
  Event<> onAdFullScreenContentOpened;
  Event<> onAdFullScreenContentClosed;
  Event<const AdmobAdError&> onAdFullScreenContentFailed;  // full-screen codes
};

}  // namespace tw
