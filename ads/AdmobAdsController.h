#pragma once
// The AdMob network for the ad facade: gathers the player's consent with the game paused, then
// starts the Google Mobile Ads SDK once; loads and shows one or two banners, interstitials,
// rewarded interstitials and app-open ads (kept one of each, app-open ads for 4 hours), reports
// impressions and paid values to the ad analytics and pays rewards through the data holder. It
// never decides whether an ad may show: the facade does, then calls the show operations here.
// Single instance (Singleton) on a surviving service object of "Menu".
//
// Main thread only: the SDK is told to raise its events there; the interstitial close, the
// rewarded interstitial's reward and the gate call go through TarnisMainThreadDispatcher as well.
// Ad unit ids come from the settings "ads.admob.*" when present (else the scene's values) and are
// never logged.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdmobAdsNetwork.h"
#include "ads/ShowAdsController.h"
#include "platform/runtime/Event.h"
#include "platform/sdk/admob/AdmobSdk.h"
#include "util/Singleton.h"

namespace tw {

class AdmobAdsController : public Singleton<AdmobAdsController>, public AdmobAdsNetwork {
 public:
  // The single banner's size.
  enum class BannerSize {
    Banner = 0,
    AdaptiveBanner = 1,
    AdaptiveHalfCenter = 2,
    MediumRectangle = 3,
    IABBanner = 4,
    Leaderboard = 5
  };

  // No value: not started; false: initialising; true: ready. Shared by the class; forgotten when
  // the instance goes, so that a new engine starts the SDK again.
  static inline std::optional<bool> isAdmobInitialized;

  std::string _appId;        // not used by any operation
  std::string appOpenAd_id;  // app-open ad unit
  std::shared_ptr<AdmobBannerView> bannerView;
  std::string _bannerID;
  AdmobAdSize adSize = AdmobAdSize::Banner();              // the first banner's size as last requested
  AdmobAdPosition adPosition = AdmobAdPosition::TopRight;  // and its position
  std::shared_ptr<AdmobBannerView> bannerView_2;           // the second banner (dual mode)
  std::string _bannerID_2;
  AdmobAdSize adSize_2 = AdmobAdSize::Banner();
  AdmobAdPosition adPosition_2 = AdmobAdPosition::TopLeft;
  BannerSize adSize_InSingleMode = BannerSize::AdaptiveHalfCenter;
  AdmobAdPosition adPosition_InSingleMode = AdmobAdPosition::Top;
  // Percent of the screen width the adaptive single banner takes (the backdrop reads it too).
  float screenPercentage = 55.0f;
  std::string _interstitialID;
  std::string _rewarded_interstitialID;
  std::shared_ptr<AdmobInterstitialAd> interstitialAd;
  std::shared_ptr<AdmobRewardedInterstitialAd> rewardedInterstitialAd;
  // Raised by the load and close callbacks; scene objects may listen as well.
  Event<> OnInterstitialAdClosedEvent;
  Event<> OnInterstitialAdLoadedEvent;
  Event<> OnRewardedInterstitialAdClosedEvent;
  Event<> OnRewardedInterstitialAdLoadedEvent;
  // Test devices passed to the SDK: the emulator marker and the setting "ads.admob.testDeviceId".
  static inline std::vector<std::string> TestDeviceIds{AdmobRequestConfiguration::kTestDeviceSimulator};
  // Lifetime of a loaded app-open ad.
  static constexpr std::chrono::hours TIMEOUT{4};
  // When the loaded app-open ad expires, on the device's wall clock (WallClock).
  std::chrono::system_clock::time_point _expireTime{};
  std::shared_ptr<AdmobAppOpenAd> _appOpenAd;

  static void Reflect(TypeBuilder<AdmobAdsController>& t);

  // Takes the ad unit ids from the settings; with "ads.networks" = "none" stands aside for a
  // NoNetworkAdsAdapter.
  void Awake() override;
  // Consent, then initialisation (see InitializeGoogleMobileAdsConsent).
  void Start() override;
  void OnDestroy() override;

  // --- what the facade asks (AdmobAdsNetwork) ---
  bool ConsentGathered() const override { return consentGathered_; }
  std::optional<bool> IsAdmobInitialized() const override { return isAdmobInitialized; }
  bool IsInterstitialAdAvailable() override;
  HeldInterstitial HeldInterstitialState() const override;
  bool IsRewardedInterstitialAdAvailable() override;
  bool IsAppOpenReadyToShow() override;
  void ShowInterstitialAd() override;
  void ShowRewardedInterstitialAd() override;
  void ShowAppOpenAd() override;
  void LoadAppOpenAd() override;
  void RequestBannerAd() override;
  void ShowBannerAd() override;
  void HideBannerAd() override;
  void DestroyBannerAd() override;
  std::optional<float> BannerViewHeightPixels(int index) const override;
  float ScreenPercentage() const override { return screenPercentage; }
  void SetAppStateListener(AppStateListener listener) override;

  // --- interstitials and rewarded interstitials ---
  // The held interstitial (none before a load); asking it whether it can show starts no load.
  const std::shared_ptr<AdmobInterstitialAd>& InterstitialAd() const { return interstitialAd; }
  // Loads an interstitial, replacing the one held; nothing while offline.
  void RequestAndLoadInterstitialAd();
  void DestroyInterstitialAd();
  void RequestAndLoadRewardedInterstitialAd();
  void DestroyRewardedInterstitialAd();

  // --- app-open ads ---
  // A held app-open ad that can show and has not expired; starts nothing.
  bool AppOpenAdUsable() const;
  // Destroys the held app-open ad.
  void DestroyAd();
  void LogResponseInfo();
  // The first app-open ad of the process, through the facade's rules (also invoked by name).
  void ShowFirstAppOpen();
  // Shows the held app-open ad, once its cover is up (invoked by name).
  void ShowAppOpenAdInvoke();

  // --- start-up ---
  // Logs, pauses the game (time scale 0) and asks the consent controller to gather consent.
  void InitializeGoogleMobileAdsConsent();
  // Starts the SDK, once: a call while initialising or ready returns at once.
  void InitializeGoogleMobileAds();
  // Offers the facade's readiness gate a pass, through the main-thread dispatcher.
  void InitialAdsCallForAdmob();

  // The facade's banner count.
  ShowAdsController::BannerCountType bannerCountType() const;
  // Stands aside for a NoNetworkAdsAdapter ("ads.networks" = "none").
  bool standsAside() const { return standsAside_; }
  // Loads asked of the SDK per kind (banner requests: views made and loaded), failed loads, shows
  // and rewards paid, for the automation.
  struct Counters {
    int interstitialLoads = 0, rewardedInterstitialLoads = 0, appOpenLoads = 0, bannerRequests = 0;
    int loadFailures = 0, shows = 0, rewards = 0;
  };
  const Counters& counters() const { return counters_; }

 private:
  // The engine's AdMob SDK.
  AdmobSdk& Sdk() const;
  static ShowAdsController* Facade();
  static float Now();
  // The ads may be requested now (consent obtained or not required).
  bool CanRequestAds() const;
  // Gives a simulated SDK the screen's pixel width and dpi, so banner sizes match it.
  void MeasureScreen() const;
  // A new, empty ad request; every load takes a fresh one.
  static AdmobAdRequest CreateAdRequest() { return AdmobAdRequest{}; }

  // Consent gathering has ended (error text or none).
  void OnConsentGathered(const std::optional<std::string>& error);
  void OnInitialized(const AdmobInitializationStatus* status);

  void OnInterstitialLoaded(std::shared_ptr<AdmobInterstitialAd> ad, const AdmobAdError* error);
  void OnInterstitialAdClosed();
  void OnRewardedInterstitialLoaded(std::shared_ptr<AdmobRewardedInterstitialAd> ad, const AdmobAdError* error);
  // Holds a loaded interstitial of either kind in `held` (the load's outcome logged), reports its
  // paid values under the unit `unitId`, and raises `loaded` now and `closed` when it closes.
  template <class Ad>
  void AdoptInterstitial(std::shared_ptr<Ad>& held, std::shared_ptr<Ad> ad, const AdmobAdError* error,
                         std::string AdmobAdsController::*unitId, Event<> AdmobAdsController::*loaded,
                         Event<> AdmobAdsController::*closed);
  void OnRewardedInterstitialAdClosed();
  void OnAppOpenLoaded(std::shared_ptr<AdmobAppOpenAd> ad, const AdmobAdError* error);
  void RegisterEventHandlers_AppOpenAdd(const std::shared_ptr<AdmobAppOpenAd>& ad);

  // Banner views: the first (top right in dual mode, else the single banner) and the second.
  std::shared_ptr<AdmobBannerView> CreateFirstBannerView();
  void RequestBannerAdSafeNullCheck();
  void ListenToAdEvents(const std::shared_ptr<AdmobBannerView>& view, const std::string& adId);
  bool IsDualMode() const;

  Counters counters_;
  ScopedConnection interstitialClosed_, rewardedInterstitialClosed_;
  ScopedConnection interstitialLoaded_, rewardedInterstitialLoaded_;
  ScopedConnection appState_;
  bool standsAside_ = false;  // ads are switched off: a NoNetworkAdsAdapter serves instead
  bool consentGathered_ = false;
  ScopedConnection questionSettled_;  // waits for the first-launch question before the form
};

}  // namespace tw
