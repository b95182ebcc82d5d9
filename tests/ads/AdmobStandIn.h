/*
 * Lets a test play the ad network by hand: it sets the public answer fields, runs the code under
 * test, then reads the call log in order. Availability queries log their name before returning the
 * field, while load and banner calls just log. The const queries and the listener setter leave no
 * entry, so a test can't count those. Showing an ad also notifies AdShowStamp, but changes no
 * readiness field.
 */
#pragma once
// Test stand-in for the AdMob adapter: readiness set by the test, every call recorded by name.

#include <optional>
#include <string>
#include <vector>

#include "ads/AdmobAdsNetwork.h"
#include "platform/runtime/Engine.h"
#include "tests/ads/AdShowStamp.h"

namespace tw {

class AdmobStandIn : public Component, public AdmobAdsNetwork {
 public:
  std::optional<bool> initialized = true;
  bool interstitial = false, rewarded = false, appOpen = false;
  std::optional<float> bannerHeights[2];
  std::vector<std::string> calls;
  AppStateListener listener;

  static void Reflect(TypeBuilder<AdmobStandIn>& t) { (void)t; }
  // Matches the whole name, so counting "ShowInterstitialAd" leaves out
  // "ShowRewardedInterstitialAd".
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }

  std::optional<bool> IsAdmobInitialized() const override { return initialized; }
  bool IsInterstitialAdAvailable() override { return Ask("IsInterstitialAdAvailable", interstitial); }
  bool IsRewardedInterstitialAdAvailable() override { return Ask("IsRewardedInterstitialAdAvailable", rewarded); }
  bool IsAppOpenReadyToShow() override { return Ask("IsAppOpenReadyToShow", appOpen); }
  void ShowInterstitialAd() override {
    calls.push_back("ShowInterstitialAd");
    AdShowStamp::FullScreen();
  }
  void ShowRewardedInterstitialAd() override {
    calls.push_back("ShowRewardedInterstitialAd");
    AdShowStamp::FullScreen();
  }
  void ShowAppOpenAd() override {
    calls.push_back("ShowAppOpenAd");
    AdShowStamp::AppOpen();
  }
  void LoadAppOpenAd() override { calls.push_back("LoadAppOpenAd"); }
  void RequestBannerAd() override { calls.push_back("RequestBannerAd"); }
  void ShowBannerAd() override { calls.push_back("ShowBannerAd"); }
  void HideBannerAd() override { calls.push_back("HideBannerAd"); }
  void DestroyBannerAd() override { calls.push_back("DestroyBannerAd"); }
  // The lowest bit picks the slot: 0 and 1 are the two banners, and 2 wraps back to slot 0, so the
  // index stays inside the array.
  std::optional<float> BannerViewHeightPixels(int index) const override { return bannerHeights[index & 1]; }
  float ScreenPercentage() const override { return 50.0f; }
  void SetAppStateListener(AppStateListener l) override { listener = std::move(l); }

 private:
  bool Ask(const char* call, bool answer) {
    calls.push_back(call);
    return answer;
  }
};

}  // namespace tw
