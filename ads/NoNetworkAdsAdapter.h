#pragma once
// The ad networks of a build without ad SDKs: stands in for both adapters, reports itself
// initialised at start and never has an ad to show, so the whole ad flow (configuration, gate,
// requests, not-available panel) runs with nothing displayed. Passes the engine's pause reports on
// as the app-state notifier. Main thread only.

#include "ads/AdmobAdsNetwork.h"
#include "ads/ApplovinAdsNetwork.h"
#include "platform/runtime/Engine.h"

namespace tw {

class NoNetworkAdsAdapter : public Component, public AdmobAdsNetwork, public ApplovinAdsNetwork {
 public:
  static void Reflect(TypeBuilder<NoNetworkAdsAdapter>& t);

  // Both networks count as initialised from here on; offers the facade's gate a pass.
  void Start() override;
  void OnApplicationPause(bool paused) override;

  std::optional<bool> IsAdmobInitialized() const override;
  bool IsInitialized() const override { return started_; }

  bool IsInterstitialAdAvailable() override { return false; }
  bool IsRewardedInterstitialAdAvailable() override { return false; }
  bool IsRewardedAdAvailable() override { return false; }
  bool IsAppOpenReadyToShow() override { return false; }

  void ShowInterstitialAd() override {}
  void ShowRewardedInterstitialAd() override {}
  void ShowRewardedAd() override {}
  void ShowAppOpenAd() override {}
  void ShowAdIfReady() override {}
  void LoadAppOpenAd() override {}
  void RequestBannerAd() override {}
  void ShowBannerAd() override {}
  void HideBannerAd() override {}
  void DestroyBannerAd() override {}
  void InitializeAllAds() override {}

  std::optional<float> BannerViewHeightPixels(int index) const override;
  float ScreenPercentage() const override { return 100.0f; }
  void SetAppStateListener(AppStateListener listener) override { listener_ = std::move(listener); }

 private:
  bool started_ = false;
  AppStateListener listener_;
};

}  // namespace tw
