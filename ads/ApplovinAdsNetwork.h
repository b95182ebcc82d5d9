#pragma once
// What the ad facade needs from the AppLovin MAX adapter. The adapter is a scene component that
// also derives from this interface; the facade finds it by type among the loaded objects.
// Every operation runs on the main thread.

namespace tw {

class ApplovinAdsNetwork {
 public:
  virtual ~ApplovinAdsNetwork() = default;

  // The MAX SDK has finished initialising.
  virtual bool IsInitialized() const = 0;

  // Readiness checks; each starts a load when it answers false.
  virtual bool IsInterstitialAdAvailable() = 0;
  virtual bool IsRewardedAdAvailable() = 0;
  virtual bool IsAppOpenReadyToShow() = 0;

  // Show operations; the adapter re-checks readiness and stamps the facade's last-shown time.
  virtual void ShowInterstitialAd() = 0;
  virtual void ShowRewardedAd() = 0;
  // Shows the app-open ad when one is loaded.
  virtual void ShowAdIfReady() = 0;
  // Starts loading an app-open ad.
  virtual void LoadAppOpenAd() = 0;

  // Banners: each MAX banner shows itself when it reports a load.
  virtual void RequestBannerAd() = 0;
  virtual void ShowBannerAd() = 0;
  virtual void HideBannerAd() = 0;
  virtual void DestroyBannerAd() = 0;

  // Sets up MAX interstitials and rewarded ads (called once by the readiness gate).
  virtual void InitializeAllAds() = 0;
};

}  // namespace tw
