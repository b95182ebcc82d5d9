#pragma once
// What the layers below the ad facade (services, the menus of game/flow) read of it and ask of it:
// the facade (ads/) implements this and is found among the loaded objects. Main thread only.

namespace tw {

class AdFacadeLink {
 public:
  // The banner layout in use, as analytics names it.
  enum class BannerLayout { Mediated, AdmobSingle, AdmobDual };

  virtual ~AdFacadeLink() = default;

  // The facade in the loaded scenes, or null when none is loaded.
  static AdFacadeLink* Find();
  // The device has a network route (what the facade's IsInternetAvailable answers).
  static bool IsInternetAvailable();

  virtual BannerLayout CurrentBannerLayout() const = 0;
  // The server configuration's switch for the maker's own ads ("more apps").
  virtual bool ShowsCustomNativeAds() const = 0;
  // The first-launch questions on the ad side (the consent question, then the consent SDK's form)
  // are answered, or were on an earlier launch; what asks the player next waits for this.
  virtual bool FirstLaunchQuestionsSettled() const = 0;
  // An interstitial request through the facade's placement rules.
  virtual void ShowInterstitialAd(bool doForceAdmobAd, bool doConsiderAsRewardedAd) = 0;
};

}  // namespace tw
