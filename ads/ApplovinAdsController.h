#pragma once
// The AppLovin MAX network (the mediated network) for the ad facade: starts the MAX SDK once the
// consent the AdMob adapter gathers is settled, keeps one interstitial and one rewarded ad loaded
// with back-offs on failure, loads and shows app-open ads and one or two banners, reports displays
// and revenue to the ad analytics and pays rewards through the data holder. Like the AdMob adapter
// it never decides whether an ad may show. Single instance (Singleton) on a surviving service
// object of "Menu".
//
// Threads: the SDK raises its events on a thread of its own. Every handler here is handed to the
// main thread through TarnisMainThreadDispatcher before it runs, so none touches the game (time
// scale, flags, the facade, coins) off the main thread; every operation is main thread only.
// Ad unit ids and the SDK key come from the settings "ads.max.*" when present and are never logged.

#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "ads/ApplovinAdsNetwork.h"
#include "ads/ShowAdsController.h"
#include "platform/runtime/Event.h"
#include "platform/sdk/max/MaxSdk.h"
#include "util/Singleton.h"
#include "util/TarnisMainThreadDispatcher.h"

namespace tw {

class ApplovinAdsController : public Singleton<ApplovinAdsController>, public ApplovinAdsNetwork {
 public:
  // Load failures in a row after which interstitial retries settle at the longest gap.
  static constexpr int kLongestBackOffExponent = 6;  // 2^6 = 64 s

  std::string MaxSdkKey;
  std::string AppOpenAdUnitId = "ENTER_AppOpen_AD_UNIT_ID_HERE";
  std::string BannerAdUnitId_1 = "ENTER_BANNER_AD_UNIT_ID_HERE";
  std::string BannerAdUnitId_2 = "ENTER_BANNER_AD_UNIT_ID_HERE";
  std::string InterstitialAdUnitId = "ENTER_INTERSTITIAL_AD_UNIT_ID_HERE";
  std::string RewardedAdUnitId = "ENTER_REWARD_AD_UNIT_ID_HERE";
  bool isInterstitialInProgress = false;        // an interstitial load is outstanding
  bool isRewardedInProgress = false;            // a rewarded load is outstanding
  bool isLocallyInitializedFlag = false;        // InitializeAllAds has completed
  int interstitialRetryAttempt = 0;             // interstitial load failures in a row
  bool interstitialInitializedLocally = false;  // interstitial callbacks are registered
  int rewardedRetryAttempt = 0;                 // rewarded load failures in a row
  bool rewardedInitializedLocally = false;      // rewarded callbacks are registered
  // The game hid the banners: a refresh's load leaves them hidden until ShowBannerAd.
  bool isBannerHiddenByGame = false;

  static void Reflect(TypeBuilder<ApplovinAdsController>& t);

  // Takes the key and the ad unit ids from the settings; with "ads.networks" = "none" stands
  // aside for a NoNetworkAdsAdapter.
  void Awake() override;
  // Hooks the SDK-initialised event, gives the SDK its key and starts it once consent is settled.
  void Start() override;

  // --- what the facade asks (ApplovinAdsNetwork) ---
  bool IsInitialized() const override;
  bool IsInterstitialAdAvailable() override;
  bool IsRewardedAdAvailable() override;
  bool IsAppOpenReadyToShow() override;
  void ShowInterstitialAd() override;
  void ShowRewardedAd() override;
  void ShowAdIfReady() override;
  void LoadAppOpenAd() override;
  void RequestBannerAd() override;
  void ShowBannerAd() override;
  void HideBannerAd() override;
  void DestroyBannerAd() override;
  void InitializeAllAds() override;

  // SDK initialised: registers the app-open callbacks and offers the facade's gate a pass.
  void InitialAdsCallForApplovin();
  // Shows one banner and starts its automatic refresh.
  void ShowBannerAdIndividual(const std::string& bannerAdId);
  // Shows the app-open ad once its cover is up (invoked by name).
  void ShowAppOpenAdInvoke();
  // Opens the SDK's mediation debugger screen (drawn by the UI from MaxSdk::MediationDebugger()).
  void ShowMediationDebugger();

  // Loads asked of the SDK per kind (banners: units created), failed loads, shows and rewards
  // paid, for the automation.
  struct Counters {
    int interstitialLoads = 0, rewardedLoads = 0, appOpenLoads = 0, bannerLoads = 0;
    int loadFailures = 0, shows = 0, rewards = 0;
  };
  const Counters& counters() const { return counters_; }
  // 2^attempt seconds of game time, at most 64: the wait before the retry after a failure.
  static float BackOffSeconds(int attempt);
  // Stands aside for a NoNetworkAdsAdapter ("ads.networks" = "none").
  bool standsAside() const { return standsAside_; }

 private:
  MaxSdk& Sdk() const;
  static ShowAdsController* Facade();
  static float Now();
  bool IsDualMode() const;

  // Connects `handler` to `event`: raised on the SDK's thread, it runs on the main thread at the
  // dispatcher's next update, with copies of the event's arguments.
  template <class... A>
  void HandOver(Event<const A&...>& event, void (ApplovinAdsController::*handler)(const A&...)) {
    Ref<ApplovinAdsController> self(this);
    connections_.emplace_back(event.Connect([self, handler](const A&... args) {
      TarnisMainThreadDispatcher::Enqueue([self, handler, copies = std::make_tuple(std::decay_t<A>(args)...)] {
        if (ApplovinAdsController* adapter = self.Get()) {
          std::apply([&](const auto&... a) { (adapter->*handler)(a...); }, copies);
        }
      });
    }));
  }

  void InitializeInterstitialAds();
  void LoadInterstitial();
  void RetryAdLoadingOnFailed();
  void LoadNewAdOnFinish();
  void CheckForReward();
  void InitializeRewardedAds();
  void LoadRewardedAd();
  void RetryRewardedAdOnFailed();

  // --- SDK events (on the main thread) ---
  void OnSdkInitialized(const MaxSdkConfiguration& configuration);
  void OnAppOpenLoadedEvent(const std::string& adUnitId, const MaxSdkAdInfo& adInfo);
  void OnAppOpenDismissedEvent(const std::string& adUnitId, const MaxSdkAdInfo& adInfo);
  void OnAdDisplayedEvent(const std::string& adUnitId, const MaxSdkAdInfo& adInfo);
  void OnAdLoadFailedEvent(const std::string& adUnitId, const MaxErrorInfo& errorInfo);
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const MaxSdkAdInfo& adInfo);
  void OnAppOpenDisplayFailedEvent(const std::string& adUnitId, const MaxErrorInfo& errorInfo,
                                   const MaxSdkAdInfo& adInfo);
  void OnInterstitialLoadedEvent(const std::string& adUnitId, const MaxSdkAdInfo& adInfo);
  void OnInterstitialFailedEvent(const std::string& adUnitId, const MaxErrorInfo& errorInfo);
  void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const MaxErrorInfo& errorInfo,
                                        const MaxSdkAdInfo& adInfo);
  void OnInterstitialShowedEvent(const std::string& adUnitId, const MaxSdkAdInfo& adInfo);
  void OnInterstitialDismissedEvent(const std::string& adUnitId, const MaxSdkAdInfo& adInfo);
  void OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const MaxSdkAdInfo& adInfo);
  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const MaxSdkAdInfo& adInfo);
  void OnRewardedAdFailedEvent(const std::string& adUnitId, const MaxErrorInfo& errorInfo);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const MaxErrorInfo& errorInfo,
                                        const MaxSdkAdInfo& adInfo);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const MaxSdkAdInfo& adInfo);
  void OnRewardedAdClickedEvent(const std::string& adUnitId, const MaxSdkAdInfo& adInfo);
  void OnRewardedAdDismissedEvent(const std::string& adUnitId, const MaxSdkAdInfo& adInfo);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const MaxReward& reward,
                                       const MaxSdkAdInfo& adInfo);
  void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const MaxSdkAdInfo& adInfo);
  void OnBannerAdLoadedEvent(const std::string& adUnitId, const MaxSdkAdInfo& adInfo);
  void OnBannerAdFailedEvent(const std::string& adUnitId, const MaxErrorInfo& errorInfo);
  void OnBannerAdClickedEvent(const std::string& adUnitId, const MaxSdkAdInfo& adInfo);
  void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const MaxSdkAdInfo& adInfo);

  Counters counters_;
  std::vector<ScopedConnection> connections_;
  bool appOpenCallbacksRegistered_ = false;
  bool bannerCallbacksRegistered_ = false;
  bool standsAside_ = false;  // ads are switched off: a NoNetworkAdsAdapter serves instead
};

}  // namespace tw
