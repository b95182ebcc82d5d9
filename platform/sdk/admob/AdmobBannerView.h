#pragma once
// An AdMob banner view: made for an ad unit with a size and a position, it shows itself once a
// load has filled it (unless hidden) and reloads itself on the SDK's refresh timer, raising its
// loaded event each time; a hidden view stays hidden. Events are raised like the full-screen
// ads' (on the main thread once the SDK is told to).

#include <optional>
#include <string>

#include "platform/runtime/Event.h"
#include "platform/sdk/admob/AdmobAdError.h"
#include "platform/sdk/admob/AdmobAdPosition.h"
#include "platform/sdk/admob/AdmobAdRequest.h"
#include "platform/sdk/admob/AdmobAdSize.h"
#include "platform/sdk/admob/AdmobAdValue.h"
#include "platform/sdk/admob/AdmobResponseInfo.h"

namespace tw {

class AdmobBannerView {
 public:
  virtual ~AdmobBannerView() = default;

  // Loads a creative with `request` (a fresh one per load).
  virtual void LoadAd(const AdmobAdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Removes the view: no more loads, refreshes or events.
  virtual void Destroy() = 0;
  virtual void SetPosition(AdmobAdPosition position) = 0;
  virtual AdmobAdPosition GetPosition() const = 0;
  virtual AdmobAdSize GetAdSize() const = 0;
  // The banner's size on the screen in pixels (its dp size at the screen's density).
  virtual float GetHeightInPixels() const = 0;
  virtual float GetWidthInPixels() const = 0;
  virtual bool IsHidden() const = 0;
  // The response of the creative in place; none before the first load.
  virtual std::optional<AdmobResponseInfo> GetResponseInfo() const = 0;
  virtual const std::string& GetAdUnitID() const = 0;

  Event<> onBannerAdLoaded;
  Event<const AdmobAdError&> onBannerAdLoadFailed;  // load codes
  Event<const AdmobAdValue&> onAdPaid;
  Event<> onAdImpressionRecorded;
  Event<> onAdClicked;
  Event<> onAdFullScreenContentOpened;
  Event<> onAdFullScreenContentClosed;
};

}  // namespace tw
