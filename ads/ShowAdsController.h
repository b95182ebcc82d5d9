#pragma once
// The ad facade: the one service through which the game asks for ads. It holds the ad switches and
// delays (scene values until the server configuration overwrites them), decides which network is
// tried first and falls back to the other, opens the readiness gate that starts every load, shows
// app-open ads on return to the foreground, tells the player when no rewarded ad is available, and
// owns the banner backdrop and the app-open cover canvases. Single instance (Singleton), expected
// on a surviving service object of "Menu". Main thread only.
//
// The networks are reached through AdmobAdsNetwork and ApplovinAdsNetwork, found by type among the
// loaded objects (a disabled adapter is passed by); a missing adapter reads as "not initialised,
// nothing ready".

#include <string>

#include "ads/AdmobAdsNetwork.h"
#include "ads/ApplovinAdsNetwork.h"
#include "services/AdFacadeLink.h"
#include "util/Singleton.h"

namespace tw {

class ShowAdsController : public Singleton<ShowAdsController>, public AdFacadeLink {
 public:
  // One banner or two.
  enum class BannerCountType { SingleBanner = 0, DualBanner = 1 };

  // Fixed gap, seconds, that an app-open ad keeps from every earlier full-screen ad.
  static constexpr float kAppOpenGapSeconds = 5.0f;
  // How long the rewarded-not-available panel stays up, seconds.
  static constexpr float kNotAvailablePanelSeconds = 2.0f;

  // --- switches (scene values until the server configuration arrives) ---
  bool showInterstitialAdsFlag = false;   // interstitials; also required for app-open and periodic ads
  bool showAppOpenAdsFlag = false;        // app-open ads
  bool showRewardedAdsFlag = false;       // rewarded ads
  bool showBannerAdsFlag = false;         // banners
  bool showCustomNativeAdsFlag = false;   // the maker's own cross-promotion panels
  bool doShowMediatedBanner = false;      // banners come from MAX instead of AdMob
  bool doShowMediatedAppOpen = false;     // app-open ads try MAX first
  bool doShowAppOpenAfterAd = false;      // on resume from the background, show a MAX app-open ad
  bool doShowInGameAds = false;           // periodic interstitials during play
  float inGameAdsDelayTime = 90.0f;       // seconds between periodic interstitials
  bool isAdmobLimited = false;            // periodic interstitials prefer MAX
  bool doShowAdsOnVehiclePickup = false;  // delivered by the configuration and kept; nothing reads it

  // --- delays and time stamps, seconds of scaled game time since start ---
  float interstitialAdDelayTime = 10.0f;                // gap after the last interstitial and app-open ad
  float rewardedAdDelayTime = 30.0f;                    // gap between rewarded ads
  float lastTimeInterstitialAdCalled = -30.0f;          // set by the adapters when they show
  float lastTimeRewardedInterstitialAdCalled = -30.0f;  // set by the adapters when they show
  float lastTimeAppOpenAdCalled = -30.0f;               // set by the adapters when they show

  BannerCountType bannerCountType = BannerCountType::DualBanner;
  // The full-screen ad now being shown pays a reward; the adapters read it.
  bool isCurrentCallIsRewardedCall = false;

  // --- canvases: template names (content/templates/<name>.json) and their instances ---
  std::string canvasBlackBarPrefab;  // banner backdrop (carries BannerBlackBarCanvasController)
  Ref<GameObject> canvasBlackBarInstantiateObject;
  std::string canvasBlackAppOpenPrefab;  // full-screen black cover around app-open ads
  Ref<GameObject> canvasBlackAppOpenInstantiateObject;
  std::string adNotAvailableCanvasPrefab;  // "no rewarded video" panel
  Ref<GameObject> adNotAvailableCanvasInstance;

  // The first app-open ad of this process has been triggered (set by the adapters; not saved).
  static inline bool isFirstAppOpenAdShown = false;
  // The readiness gate has passed.
  bool isInitialAdsCallForAllNetworksAlreadyCalled = false;
  // Last pause state seen.
  bool isApplicationPaused = false;
  // Seconds between raising the app-open cover and showing the app-open ad (read by the adapters).
  float waitTimeToCallAppOpenAfterHideBanner = 0.5f;
  // Banner load retries made so far.
  int bannerLoadCount = 0;

  static void Reflect(TypeBuilder<ShowAdsController>& t);

  void OnDestroy() override;
  void OnApplicationPause(bool pause) override;

  // Interstitial request; with doConsiderAsRewardedAd the interstitial pays a reward when it completes.
  void ShowInterstitialAd(bool doForceAdmobAd, bool doConsiderAsRewardedAd) override;
  // Rewarded request; true when an ad was shown, else the not-available panel opens.
  bool ShowRewardedAd(bool doForceAdmobAd);
  // App-open request (gaps, switches, network order).
  void ShowAppOpenAd();

  // Forwarded to the banner network (MAX when doShowMediatedBanner, else AdMob); adapter exceptions
  // are logged and passed on.
  void ShowBannerAd();
  void HideBannerAd();
  void DestroyBannerAd();

  // Readiness gate: passes once AdMob and MAX are initialised and the server configuration applied.
  void InitialAdsCallForAllNetworks();
  // The AdMob SDK's app-state notifier: shows an app-open ad on return to the foreground.
  void OnAppStateChanged(AdmobAdsNetwork::AppState state);
  // True unless the platform reports the network as not reachable.
  static bool IsInternetAvailable();
  // The banner layout analytics reports: mediated, or AdMob's single or dual.
  BannerLayout CurrentBannerLayout() const override;
  bool FirstLaunchQuestionsSettled() const override;
  bool ShowsCustomNativeAds() const override { return showCustomNativeAdsFlag; }

  // Banner backdrop canvas (called by the AdMob adapter).
  void ShowBlackBarBannerCanvas();
  void HideBlackBarBannerCanvas();
  void DestroyBlackBarBannerCanvas();
  // App-open cover (called by both adapters; HideBlackAppOpenCanvas also by name after a delay).
  void ShowBlackAppOpenCanvas();
  void HideBlackAppOpenCanvas();
  void DestroyBlackAppOpenCanvas();

  // Requests banners from the banner network, retrying after 5, 10 and 15 s while it is not ready.
  void LoadBannerAd();
  // Asks AdMob, then MAX, to load an app-open ad.
  void LoadAppOpenAd();
  // Asked by an adapter as its app-open ad is about to go up, waitTimeToCallAppOpenAfterHideBanner
  // after the cover: false, with the cover lowered, when another full-screen ad went up since the
  // app-open ad was stamped (a rewarded video asked for in between is not covered or closed).
  bool AppOpenMayStillShow();
  // Shortens a loading screen in progress to 1 s so it ends behind an app-open ad.
  void SkipLoadingScreen();
  // Shows the "no video available" panel and hides it 2 s later.
  void ShowRewardedAdNotAvailablePanel();
  void HideRewardedAdNotAvailablePanel();
  void DestroyRewardedAdNotAvailablePanel();

  // The first enabled AdMob / MAX adapter in the loaded scenes, nullptr when there is none.
  AdmobAdsNetwork* Admob() const;
  ApplovinAdsNetwork* Applovin() const;

  // Game time now, seconds: the clock every delay and time stamp of the facade is read on.
  static float Now();

 private:
  // Shows the canvas kept in `instance`, instantiating `prefab` (surviving scene loads) first.
  void ShowCanvas(const std::string& prefab, Ref<GameObject>& instance);
  // Plain interstitial: MAX first unless doForceAdmobAd; true when one was shown.
  bool TryInterstitialInOrder(bool doForceAdmobAd);

  bool subscribedToAppState_ = false;  // our listener is set on the AdMob adapter
};

}  // namespace tw
