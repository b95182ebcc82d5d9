/*
 * Acts as a scriptable ad network: readiness queries go through Ask, which logs the name and
 * returns a flag, while show, load and hide calls log theirs and return nothing. Interstitial,
 * rewarded and app-open shows also stamp AdShowStamp. One list holds the entries, so tests can
 * check order across kinds of call.
 */
#pragma once
// Test stand-in for the AppLovin MAX adapter: readiness set by the test, every call recorded by name.

#include <stdexcept>
#include <string>
#include <vector>

#include "ads/ApplovinAdsNetwork.h"
#include "platform/runtime/Engine.h"
#include "tests/ads/AdShowStamp.h"

namespace tw {

class MaxStandIn : public Component, public ApplovinAdsNetwork {
 public:
  bool initialized = true;
  bool interstitial = false, rewarded = false, appOpen = false;
  bool bannerThrows = false;  // ShowBannerAd raises, as a failing SDK call would
  std::vector<std::string> calls;

  static void Reflect(TypeBuilder<MaxStandIn>& t) { (void)t; }
  // Matches whole names: after ShowBannerAd, HideBannerAd, ShowBannerAd, the count for
  // ShowBannerAd is 2.
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }

  // Leaves no entry in calls, unlike the readiness queries below.
  bool IsInitialized() const override { return initialized; }
  bool IsInterstitialAdAvailable() override { return Ask("IsInterstitialAdAvailable", interstitial); }
  bool IsRewardedAdAvailable() override { return Ask("IsRewardedAdAvailable", rewarded); }
  bool IsAppOpenReadyToShow() override { return Ask("IsAppOpenReadyToShow", appOpen); }
  void ShowInterstitialAd() override {
    calls.push_back("ShowInterstitialAd");
    // The readiness flag stays set after a show, until the test clears it.
    AdShowStamp::FullScreen();
  }
  void ShowRewardedAd() override {
    calls.push_back("ShowRewardedAd");
    AdShowStamp::FullScreen();
  }
  // Records and stamps even while appOpen is false.
  void ShowAdIfReady() override {
    calls.push_back("ShowAdIfReady");
    AdShowStamp::AppOpen();
  }
  void LoadAppOpenAd() override { calls.push_back("LoadAppOpenAd"); }
  void RequestBannerAd() override { calls.push_back("RequestBannerAd"); }
  void ShowBannerAd() override {
    // Recorded before the throw, so a failed attempt still counts.
    calls.push_back("ShowBannerAd");
    if (bannerThrows) throw std::runtime_error("banner view missing");
  }
  void HideBannerAd() override { calls.push_back("HideBannerAd"); }
  void DestroyBannerAd() override { calls.push_back("DestroyBannerAd"); }
  void InitializeAllAds() override { calls.push_back("InitializeAllAds"); }

 private:
  bool Ask(const char* call, bool answer) {
    calls.push_back(call);
    return answer;
  }
};

}  // namespace tw
