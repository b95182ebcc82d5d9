#pragma once
// The Google Mobile Ads (AdMob) SDK as the AdMob adapter uses it: the start-up switches, the
// request configuration with its test devices, initialisation with the adapters' status, the
// app-state notifier, banner views and the loads of the four full-screen formats. A load calls
// back with the ad or with an error (one of them set). Reached through AdSdks.
//
// Threads: the SDK raises its events (load callbacks, ad events, app states) on a thread of its
// own unless told to raise them on the main thread, as the real SDK's switch for the engine's
// main thread does. Calls may come from the main thread or from inside an event handler.

#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/admob/AdmobAdError.h"
#include "platform/sdk/admob/AdmobAdPosition.h"
#include "platform/sdk/admob/AdmobAdRequest.h"
#include "platform/sdk/admob/AdmobAdSize.h"
#include "platform/sdk/admob/AdmobAppOpenAd.h"
#include "platform/sdk/admob/AdmobAppStateNotifier.h"
#include "platform/sdk/admob/AdmobBannerView.h"
#include "platform/sdk/admob/AdmobInitializationStatus.h"
#include "platform/sdk/admob/AdmobInterstitialAd.h"
#include "platform/sdk/admob/AdmobRequestConfiguration.h"
#include "platform/sdk/admob/AdmobRewardedAd.h"
#include "platform/sdk/admob/AdmobRewardedInterstitialAd.h"

namespace tw {

class AdmobSdk {
 public:
  // Initialisation's completion; `status` is null when initialisation failed.
  using InitializationCallback = std::function<void(const AdmobInitializationStatus* status)>;
  // A load's completion: the ad, or the error (load codes) with a null ad.
  template <class Ad>
  using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, const AdmobAdError* error)>;

  virtual ~AdmobSdk() = default;

  // iOS pauses the app while a full-screen ad shows; recorded only elsewhere.
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
  // Raise every event on the engine's main thread (true) or on the SDK's thread (false, the default).
  virtual void SetRaiseAdEventsOnMainThread(bool onMainThread) = 0;
  virtual bool RaiseAdEventsOnMainThread() const = 0;
  virtual void SetRequestConfiguration(const AdmobRequestConfiguration& configuration) = 0;
  virtual AdmobRequestConfiguration GetRequestConfiguration() const = 0;
  // Starts the SDK; every call's callback runs once it has started (or failed).
  virtual void Initialize(InitializationCallback onComplete) = 0;
  virtual AdmobAppStateNotifier& AppStateNotifier() = 0;

  // A banner view, not yet loaded.
  virtual std::shared_ptr<AdmobBannerView> CreateBannerView(const std::string& adUnitId, AdmobAdSize size,
                                                            AdmobAdPosition position) = 0;
  virtual void LoadInterstitialAd(const std::string& adUnitId, const AdmobAdRequest& request,
                                  LoadCallback<AdmobInterstitialAd> onLoaded) = 0;
  virtual void LoadRewardedAd(const std::string& adUnitId, const AdmobAdRequest& request,
                              LoadCallback<AdmobRewardedAd> onLoaded) = 0;
  virtual void LoadRewardedInterstitialAd(const std::string& adUnitId, const AdmobAdRequest& request,
                                          LoadCallback<AdmobRewardedInterstitialAd> onLoaded) = 0;
  virtual void LoadAppOpenAd(const std::string& adUnitId, const AdmobAdRequest& request,
                             LoadCallback<AdmobAppOpenAd> onLoaded) = 0;
};

}  // namespace tw
