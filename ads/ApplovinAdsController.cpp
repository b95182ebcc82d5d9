/*
 * Serves the game's ads through the AppLovin MAX SDK and turns the SDK's events into analytics
 * reports, rewards and pauses. Awake takes the ids and Start waits for consent; the SDK's
 * initialised event then leads to the facade's gate, and InitializeAllAds sets up interstitials
 * and rewarded ads once the server configuration is there. The availability checks double as
 * loaders, and an in-progress flag for each of these two formats stops them from asking for a
 * second load. The facade's isCurrentCallIsRewardedCall decides which clock an interstitial stamps
 * and whether it pays a reward.
 */
#include "ads/ApplovinAdsController.h"

#include <algorithm>
#include <exception>

#include "ads/AdUnitSettings.h"
#include "ads/NoNetworkAdsAdapter.h"
#include "ads/RewardedAdPayout.h"
#include "ads/ShowAdsFlag_ServerDownload.h"
#include "platform/log/Log.h"
#include "platform/sdk/AdSdks.h"
#include "platform/sdk/max/SimulatedMax.h"
#include "services/AdsAnalyticsController.h"
#include "util/CoroutineExtensions.h"
#include "util/TarnisDebugExtensions.h"

namespace tw {

TW_REGISTER_COMPONENT(ApplovinAdsController);

namespace {

using AdType = AdsAnalyticsController::AdType;
using BannerAdTypes = AdsAnalyticsController::BannerAdTypes;

// Through the log gate.
void GateLog(const std::string& message) { TarnisDebugExtensions::Log(message, false); }
void GateLogError(const std::string& message) { TarnisDebugExtensions::LogError(message, false); }

// The overload is picked by the enum's type: this one reports a full-screen impression, the next a
// banner slot. With no analytics object loaded the report is dropped and the ad flow goes on.
void Report(AdType type) {
  if (AdsAnalyticsController* analytics = AdsAnalyticsController::Instance()) analytics->AdAnalysis(type);
}

void Report(BannerAdTypes slot) {
  if (AdsAnalyticsController* analytics = AdsAnalyticsController::Instance()) analytics->AdAnalysis(slot);
}

// Passes a pointer to the event's own argument, so it is good only for the length of this call.
void ReportPaid(const std::string& adUnitId, const MaxSdkAdInfo& adInfo) {
  if (AdsAnalyticsController* analytics = AdsAnalyticsController::Instance())
    analytics->PaidAdAnalytics(adUnitId, &adInfo);
}

// Looks the holder up at the moment of payment, as it may differ from scene to scene; with none
// loaded nothing is paid.
void PayReward() {
  if (RewardedAdPayout* holder = RewardedAdPayout::Find()) holder->RewardedAdWatched();
}

// The two colours differ only in the last component, the opacity: clear behind the two corner
// banners, solid black behind the single one.
constexpr MaxColor kTransparentBlack{0.0f, 0.0f, 0.0f, 0.0f};
constexpr MaxColor kOpaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

// Names are behaviour here: IsInterstitialAdAvailable, IsRewardedAdAvailable and
// ShowAppOpenAdInvoke are called through Invoke with a string further down. Renaming one means
// changing its entry here and that string together.
void ApplovinAdsController::Reflect(TypeBuilder<ApplovinAdsController>& t) {
  Singleton::Reflect(t);
  t.Field("MaxSdkKey", &ApplovinAdsController::MaxSdkKey)
      .Field("AppOpenAdUnitId", &ApplovinAdsController::AppOpenAdUnitId)
      .Field("BannerAdUnitId_1", &ApplovinAdsController::BannerAdUnitId_1)
      .Field("BannerAdUnitId_2", &ApplovinAdsController::BannerAdUnitId_2)
      .Field("InterstitialAdUnitId", &ApplovinAdsController::InterstitialAdUnitId)
      .Field("RewardedAdUnitId", &ApplovinAdsController::RewardedAdUnitId)
      .Field("isInterstitialInProgress", &ApplovinAdsController::isInterstitialInProgress)
      .Field("isRewardedInProgress", &ApplovinAdsController::isRewardedInProgress)
      .Field("isLocallyInitializedFlag", &ApplovinAdsController::isLocallyInitializedFlag)
      .Field("interstitialRetryAttempt", &ApplovinAdsController::interstitialRetryAttempt)
      .Field("interstitialInitializedLocally", &ApplovinAdsController::interstitialInitializedLocally)
      .Field("rewardedRetryAttempt", &ApplovinAdsController::rewardedRetryAttempt)
      .Field("rewardedInitializedLocally", &ApplovinAdsController::rewardedInitializedLocally)
      .Field("isBannerHiddenByGame", &ApplovinAdsController::isBannerHiddenByGame)
      .Method("IsInitialized", &ApplovinAdsController::IsInitialized)
      .Method("InitialAdsCallForApplovin", &ApplovinAdsController::InitialAdsCallForApplovin)
      .Method("InitializeAllAds", &ApplovinAdsController::InitializeAllAds)
      .Method("IsInterstitialAdAvailable", &ApplovinAdsController::IsInterstitialAdAvailable)
      .Method("ShowInterstitialAd", &ApplovinAdsController::ShowInterstitialAd)
      .Method("IsRewardedAdAvailable", &ApplovinAdsController::IsRewardedAdAvailable)
      .Method("ShowRewardedAd", &ApplovinAdsController::ShowRewardedAd)
      .Method("LoadAppOpenAd", &ApplovinAdsController::LoadAppOpenAd)
      .Method("IsAppOpenReadyToShow", &ApplovinAdsController::IsAppOpenReadyToShow)
      .Method("ShowAdIfReady", &ApplovinAdsController::ShowAdIfReady)
      .Method("ShowAppOpenAdInvoke", &ApplovinAdsController::ShowAppOpenAdInvoke)
      .Method("RequestBannerAd", &ApplovinAdsController::RequestBannerAd)
      .Method("ShowBannerAd", &ApplovinAdsController::ShowBannerAd)
      .Method("HideBannerAd", &ApplovinAdsController::HideBannerAd)
      .Method("DestroyBannerAd", &ApplovinAdsController::DestroyBannerAd)
      .Method("ShowBannerAdIndividual", &ApplovinAdsController::ShowBannerAdIndividual)
      .Method("ShowMediationDebugger", &ApplovinAdsController::ShowMediationDebugger);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void ApplovinAdsController::Awake() {
  Singleton::Awake();
  // The assignment inside the condition is meant: the result is kept in standsAside_, which
  // IsInitialized and the automation commands read later. When standing aside, the ids are left
  // untouched.
  if ((standsAside_ = AdUnitSettings::StandAsideIfNetworksOff(*this))) return;
  const Settings& settings = engine().settings();
  // The ids are taken in Awake so that they are settled before Start checks them and passes the
  // key to the SDK.
  AdUnitSettings::Take(settings, "ads.max.sdkKey", MaxSdkKey);
  AdUnitSettings::Take(settings, "ads.max.appOpenId", AppOpenAdUnitId);
  AdUnitSettings::Take(settings, "ads.max.bannerId", BannerAdUnitId_1);
  AdUnitSettings::Take(settings, "ads.max.bannerId2", BannerAdUnitId_2);
  AdUnitSettings::Take(settings, "ads.max.interstitialId", InterstitialAdUnitId);
  AdUnitSettings::Take(settings, "ads.max.rewardedId", RewardedAdUnitId);
}

void ApplovinAdsController::Start() {
  AdUnitSettings::WarnOfPlaceholders("MAX", {{"MaxSdkKey", &MaxSdkKey},
                                             {"AppOpenAdUnitId", &AppOpenAdUnitId},
                                             {"BannerAdUnitId_1", &BannerAdUnitId_1},
                                             {"BannerAdUnitId_2", &BannerAdUnitId_2},
                                             {"InterstitialAdUnitId", &InterstitialAdUnitId},
                                             {"RewardedAdUnitId", &RewardedAdUnitId}});
  try {
    // Applies to the simulated SDK only; with a real one the pointer is null and the block is
    // skipped. The rest of the simulation's configuration is kept, as only displaySeconds is
    // replaced in the copy.
    if (SimulatedMax* simulation = AdSdks::Of(engine()).simulatedMax()) {
      if (engine().settings().Has(AdUnitSettings::kDisplaySecondsKey)) {
        SimulatedMax::Config config = simulation->config();
        config.displaySeconds =
            engine().settings().GetNumber(AdUnitSettings::kDisplaySecondsKey, config.displaySeconds);
        simulation->SetConfig(config);
      }
    }
    MaxSdk& sdk = Sdk();
    // Subscribed before anything can start the SDK, so the initialised event cannot be missed.
    HandOver(sdk.onSdkInitialized, &ApplovinAdsController::OnSdkInitialized);
    sdk.SetSdkKey(MaxSdkKey);
    CoroutineExtensions* helper = CoroutineExtensions::Instance();
    // The helper is what waits for consent. Without it the SDK stays off, since starting it here
    // would mean starting without consent.
    if (!helper) {
      GateLogError("MAX: no CoroutineExtensions in the loaded scenes; the SDK is not started");
      return;
    }
    // Consent may arrive long after this call, when the scene object could be gone. The callback
    // therefore holds a Ref and checks it, where a captured `this` could dangle.
    Ref<ApplovinAdsController> self(this);
    helper->WaitUntilConsentIsTaken([self] {
      if (ApplovinAdsController* adapter = self.Get()) adapter->Sdk().InitializeSdk();
    });
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

MaxSdk& ApplovinAdsController::Sdk() const { return AdSdks::Of(engine()).max(); }

ShowAdsController* ApplovinAdsController::Facade() { return ShowAdsController::Instance(); }

// The game clock as a float, the form in which the facade's lastTime fields are stamped by every
// show method here.
float ApplovinAdsController::Now() { return static_cast<float>(Time::GameTime()); }

// A missing facade counts as dual mode. The answer is worked out at each call, so creating,
// showing, hiding and destroying banners all follow the facade's present setting.
bool ApplovinAdsController::IsDualMode() const {
  const ShowAdsController* facade = Facade();
  return !facade || facade->bannerCountType == ShowAdsController::BannerCountType::DualBanner;
}

// The stand-aside test comes first, so a switched-off adapter answers false without touching the
// SDK.
bool ApplovinAdsController::IsInitialized() const { return !standsAside_ && Sdk().IsInitialized(); }

// Two to the power of the attempt, in seconds: attempt 1 gives 2, attempt 3 gives 8. The clamp
// caps the wait however many loads fail, and keeps the shift within the range of an int.
float ApplovinAdsController::BackOffSeconds(int attempt) {
  return static_cast<float>(1 << std::clamp(attempt, 0, kLongestBackOffExponent));
}

void ApplovinAdsController::OnSdkInitialized(const MaxSdkConfiguration&) { InitialAdsCallForApplovin(); }

// Can be called again by name. The flag keeps the callbacks from being subscribed twice, which
// would double every report, while the gate call below is made each time.
void ApplovinAdsController::InitialAdsCallForApplovin() {
  if (!appOpenCallbacksRegistered_) {
    appOpenCallbacksRegistered_ = true;
    MaxFullScreenAdCallbacks& appOpen = Sdk().appOpen;
    HandOver(appOpen.onAdHidden, &ApplovinAdsController::OnAppOpenDismissedEvent);
    HandOver(appOpen.onAdLoaded, &ApplovinAdsController::OnAppOpenLoadedEvent);
    HandOver(appOpen.onAdDisplayed, &ApplovinAdsController::OnAdDisplayedEvent);
    HandOver(appOpen.onAdLoadFailed, &ApplovinAdsController::OnAdLoadFailedEvent);
    HandOver(appOpen.onAdRevenuePaid, &ApplovinAdsController::OnAdRevenuePaidEvent);
    HandOver(appOpen.onAdDisplayFailed, &ApplovinAdsController::OnAppOpenDisplayFailedEvent);
  }
  // The facade is looked up when the queued work runs and not now, so nothing is held across the
  // wait and a facade that has gone by then is simply skipped.
  TarnisMainThreadDispatcher::Enqueue([] {
    if (ShowAdsController* facade = Facade()) facade->InitialAdsCallForAllNetworks();
  });
}

// Safe to call repeatedly: until the SDK is ready and the server configuration has arrived it
// returns without setting its flag, so a later call tries again. After the first complete pass it
// does nothing.
void ApplovinAdsController::InitializeAllAds() {
  if (isLocallyInitializedFlag) return;
  try {
    const ShowAdsFlag_ServerDownload* download = ShowAdsFlag_ServerDownload::Instance();
    if (!Sdk().IsInitialized() || !download || !download->dataDownloadedFromServerFlag) return;
    const ShowAdsController* facade = Facade();
    // A format switched off at this moment is not set up here, and the flag below is set all the
    // same. It can still be set up later, because its first load goes through LoadInterstitial or
    // LoadRewardedAd, which do the set-up on demand.
    if (facade && facade->showInterstitialAdsFlag) InitializeInterstitialAds();
    if (facade && facade->showRewardedAdsFlag) InitializeRewardedAds();
    isLocallyInitializedFlag = true;
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

void ApplovinAdsController::ShowMediationDebugger() {
  try {
    Sdk().ShowMediationDebugger();
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

// ---------------------------------------------------------------------------------------------
// Interstitials

void ApplovinAdsController::InitializeInterstitialAds() {
  if (interstitialInitializedLocally) return;
  // Set before the load at the end of this method. LoadInterstitial calls back here while the flag
  // is false, so setting it later would make the two call each other without end.
  interstitialInitializedLocally = true;
  MaxFullScreenAdCallbacks& events = Sdk().interstitial;
  HandOver(events.onAdLoaded, &ApplovinAdsController::OnInterstitialLoadedEvent);
  HandOver(events.onAdLoadFailed, &ApplovinAdsController::OnInterstitialFailedEvent);
  HandOver(events.onAdDisplayFailed, &ApplovinAdsController::InterstitialFailedToDisplayEvent);
  HandOver(events.onAdHidden, &ApplovinAdsController::OnInterstitialDismissedEvent);
  HandOver(events.onAdRevenuePaid, &ApplovinAdsController::OnInterstitialRevenuePaidEvent);
  HandOver(events.onAdDisplayed, &ApplovinAdsController::OnInterstitialShowedEvent);
  // Loads only after all the handlers are in place, so the outcome of the first load is not lost.
  if (!isInterstitialInProgress) LoadInterstitial();
}

// The first call takes a detour through InitializeInterstitialAds, which subscribes the events and
// then calls back here. The return after it keeps that first load from being asked for and counted
// twice.
void ApplovinAdsController::LoadInterstitial() {
  if (!interstitialInitializedLocally) {
    InitializeInterstitialAds();
    return;
  }
  // Raised before the SDK is asked, so that a result handler that runs at once clears it and is
  // not overwritten afterwards.
  isInterstitialInProgress = true;
  ++counters_.interstitialLoads;
  Sdk().LoadInterstitial(InterstitialAdUnitId);
}

// More than a question: with the SDK ready but no ad in hand, it starts a load and still answers
// false, so the ad is there for a later call. Offline or before initialisation it starts nothing,
// and an exception also counts as no.
bool ApplovinAdsController::IsInterstitialAdAvailable() {
  try {
    if (!ShowAdsController::IsInternetAvailable()) return false;
    if (!Sdk().IsInitialized()) return false;
    if (Sdk().IsInterstitialReady(InterstitialAdUnitId)) return true;
    // Callers may ask again while a load is running; the flag keeps each of those calls from
    // asking the SDK for another one.
    if (!isInterstitialInProgress) LoadInterstitial();
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
  return false;
}

void ApplovinAdsController::ShowInterstitialAd() {
  try {
    if (Sdk().IsInterstitialReady(InterstitialAdUnitId)) {
      ++counters_.shows;
      Sdk().ShowInterstitial(InterstitialAdUnitId);
    }
    if (ShowAdsController* facade = Facade()) {
      // An interstitial shown in place of a rewarded ad moves the rewarded clock and leaves the
      // ordinary interstitial clock alone, and the other way round.
      if (facade->isCurrentCallIsRewardedCall) facade->lastTimeRewardedInterstitialAdCalled = Now();
      else facade->lastTimeInterstitialAdCalled = Now();
    }
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

void ApplovinAdsController::OnInterstitialLoadedEvent(const std::string&, const MaxSdkAdInfo&) {
  GateLog("Interstitial loaded");
  // A success ends the run of failures, so the next failure waits 2 s again and not the long delay
  // reached before.
  interstitialRetryAttempt = 0;
  isInterstitialInProgress = false;
}

void ApplovinAdsController::OnInterstitialFailedEvent(const std::string&, const MaxErrorInfo&) {
  ++counters_.loadFailures;
  RetryAdLoadingOnFailed();
}

void ApplovinAdsController::RetryAdLoadingOnFailed() {
  // 2, 4, 8 and 16 s, then every 64 s for as long as the loads fail: an outage of a few minutes
  // no longer ends interstitials for the rest of the session.
  ++interstitialRetryAttempt;
  // Cleared before the retry is scheduled: the retry goes through IsInterstitialAdAvailable, which
  // loads only while no load is marked as running.
  isInterstitialInProgress = false;
  // The step from 16 s goes straight to the longest wait: failures 1 to 4 use their own number as
  // the exponent, and failure 5 already uses 6, which gives 64 s and skips 32.
  const int exponent = interstitialRetryAttempt <= 4 ? interstitialRetryAttempt : kLongestBackOffExponent;
  // Retrying through the availability check and not LoadInterstitial means nothing is requested if
  // an ad has become ready in the meantime.
  Invoke("IsInterstitialAdAvailable", BackOffSeconds(exponent));
}

void ApplovinAdsController::InterstitialFailedToDisplayEvent(const std::string&, const MaxErrorInfo&,
                                                             const MaxSdkAdInfo&) {
  // The ad is spent without having been seen. The time scale needs no repair, because the game is
  // paused only in the displayed event, but a replacement is started at once.
  isInterstitialInProgress = false;
  IsInterstitialAdAvailable();
}

void ApplovinAdsController::OnInterstitialShowedEvent(const std::string&, const MaxSdkAdInfo&) {
  const ShowAdsController* facade = Facade();
  // The same ad unit serves both uses, so the impression is booked by the kind of call that led to
  // it, read from the facade at the time of display.
  Report(facade && facade->isCurrentCallIsRewardedCall ? AdType::mediated_interstitial_adrewarded
                                                       : AdType::mediated_interstitial);
  // Stops game time while the ad covers the screen. OnInterstitialDismissedEvent is the
  // counterpart that starts it again.
  Time::SetTimeScale(0.0f);
}

void ApplovinAdsController::OnInterstitialDismissedEvent(const std::string&, const MaxSdkAdInfo&) {
  // Set to 1 outright and not to the value from before the ad, so a slower or paused time scale is
  // not carried across it.
  Time::SetTimeScale(1.0f);
  LoadNewAdOnFinish();
}

void ApplovinAdsController::LoadNewAdOnFinish() {
  GateLog("Interstitial dismissed");
  // The availability check that follows would refuse to load while this flag was set, and the next
  // interstitial would not be fetched.
  isInterstitialInProgress = false;
  IsInterstitialAdAvailable();
}

// Does two jobs: every paid interstitial is reported, and one shown as a rewarded call also pays
// the player.
void ApplovinAdsController::OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const MaxSdkAdInfo& adInfo) {
  ReportPaid(adUnitId, adInfo);
  CheckForReward();
}

void ApplovinAdsController::CheckForReward() {
  // An interstitial counted as rewarded pays on its revenue report, not when it is dismissed.
  const ShowAdsController* facade = Facade();
  // For an ordinary interstitial the matter ends here: its revenue has been reported and the
  // player gets nothing.
  if (!facade || !facade->isCurrentCallIsRewardedCall) return;
  ++counters_.rewards;
  PayReward();
}

// ---------------------------------------------------------------------------------------------
// Rewarded ads

void ApplovinAdsController::InitializeRewardedAds() {
  if (rewardedInitializedLocally) return;
  // Set first for the same reason as with interstitials: LoadRewardedAd comes back here while it
  // is false.
  rewardedInitializedLocally = true;
  MaxRewardedAdCallbacks& events = Sdk().rewarded;
  HandOver(events.onAdLoaded, &ApplovinAdsController::OnRewardedAdLoadedEvent);
  HandOver(events.onAdLoadFailed, &ApplovinAdsController::OnRewardedAdFailedEvent);
  HandOver(events.onAdDisplayFailed, &ApplovinAdsController::OnRewardedAdFailedToDisplayEvent);
  HandOver(events.onAdDisplayed, &ApplovinAdsController::OnRewardedAdDisplayedEvent);
  HandOver(events.onAdClicked, &ApplovinAdsController::OnRewardedAdClickedEvent);
  HandOver(events.onAdHidden, &ApplovinAdsController::OnRewardedAdDismissedEvent);
  // The reward has its own event, apart from the one for closing, so a video closed early does not
  // pay through the dismissed handler.
  HandOver(events.onAdReceivedReward, &ApplovinAdsController::OnRewardedAdReceivedRewardEvent);
  HandOver(events.onAdRevenuePaid, &ApplovinAdsController::OnRewardedAdRevenuePaidEvent);
  if (!isRewardedInProgress) LoadRewardedAd();
}

// Follows LoadInterstitial: the first call sets up the events, and that set-up then makes the real
// load.
void ApplovinAdsController::LoadRewardedAd() {
  if (!rewardedInitializedLocally) {
    InitializeRewardedAds();
    return;
  }
  isRewardedInProgress = true;
  ++counters_.rewardedLoads;
  Sdk().LoadRewardedAd(RewardedAdUnitId);
}

// The rewarded twin of IsInterstitialAdAvailable, with the same side effect: a false answer may
// leave a load under way.
bool ApplovinAdsController::IsRewardedAdAvailable() {
  try {
    if (!ShowAdsController::IsInternetAvailable()) return false;
    if (!Sdk().IsInitialized()) return false;
    if (Sdk().IsRewardedAdReady(RewardedAdUnitId)) return true;
    if (!isRewardedInProgress) LoadRewardedAd();
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
  return false;
}

void ApplovinAdsController::ShowRewardedAd() {
  try {
    // Leaves before the stamp, so a request that shows nothing does not restart the rewarded
    // delay.
    if (!Sdk().IsRewardedAdReady(RewardedAdUnitId)) return;
    ++counters_.shows;
    Sdk().ShowRewardedAd(RewardedAdUnitId);
    if (ShowAdsController* facade = Facade()) facade->lastTimeRewardedInterstitialAdCalled = Now();
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

void ApplovinAdsController::OnRewardedAdLoadedEvent(const std::string&, const MaxSdkAdInfo&) {
  GateLog("Rewarded ad loaded");
  // Clears both the failure count and the running mark, so the next failure starts from 2 s and
  // the next check may load again.
  rewardedRetryAttempt = 0;
  isRewardedInProgress = false;
}

void ApplovinAdsController::OnRewardedAdFailedEvent(const std::string&, const MaxErrorInfo&) {
  ++counters_.loadFailures;
  RetryRewardedAdOnFailed();
}

void ApplovinAdsController::RetryRewardedAdOnFailed() {
  ++rewardedRetryAttempt;
  isRewardedInProgress = false;
  // The attempt number is used directly, so the waits are 2, 4, 8, 16, 32 and then 64 s for each
  // further failure; unlike interstitials, the 32 s step is included. Nothing ends the series
  // except a successful load.
  Invoke("IsRewardedAdAvailable", BackOffSeconds(rewardedRetryAttempt));
}

void ApplovinAdsController::OnRewardedAdFailedToDisplayEvent(const std::string&, const MaxErrorInfo&,
                                                             const MaxSdkAdInfo&) {
  // Starts fetching a replacement first, so the next request has a better chance while the player
  // reads the panel.
  IsRewardedAdAvailable();
  // The player asked for a video and saw none: the not-available panel says no reward was paid.
  if (ShowAdsController* facade = Facade()) facade->ShowRewardedAdNotAvailablePanel();
}

// Reports the impression only; the time scale is not touched for rewarded videos, in contrast to
// interstitials.
void ApplovinAdsController::OnRewardedAdDisplayedEvent(const std::string&, const MaxSdkAdInfo&) {
  Report(AdType::mediated_rewarded);
}

void ApplovinAdsController::OnRewardedAdClickedEvent(const std::string&, const MaxSdkAdInfo&) {}

void ApplovinAdsController::OnRewardedAdDismissedEvent(const std::string&, const MaxSdkAdInfo&) {
  // Called for its side effect: the shown ad is used up, so the check finds none ready and loads
  // the next. The reward is not decided here.
  IsRewardedAdAvailable();
}

// The reward's kind and amount from the SDK are not read: whatever they say, the holder gets the
// same single call.
void ApplovinAdsController::OnRewardedAdReceivedRewardEvent(const std::string&, const MaxReward&, const MaxSdkAdInfo&) {
  GateLog("Rewarded ad received reward");
  ++counters_.rewards;
  PayReward();
}

void ApplovinAdsController::OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const MaxSdkAdInfo& adInfo) {
  ReportPaid(adUnitId, adInfo);
}

// ---------------------------------------------------------------------------------------------
// App-open ads

void ApplovinAdsController::LoadAppOpenAd() {
  // App-open ads have no in-progress flag, so every call here asks the SDK and is counted, even if
  // an earlier load has not finished.
  try {
    ++counters_.appOpenLoads;
    Sdk().LoadAppOpenAd(AppOpenAdUnitId);
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

// A false answer has already started a load, so the caller can simply ask again later.
bool ApplovinAdsController::IsAppOpenReadyToShow() {
  if (Sdk().IsAppOpenAdReady(AppOpenAdUnitId)) return true;
  LoadAppOpenAd();
  return false;
}

// Showing takes two steps: raise the black cover now, then show the ad from ShowAppOpenAdInvoke
// after a short wait. If no ad is ready, only a load is started and the cover stays down.
void ApplovinAdsController::ShowAdIfReady() {
  if (!Sdk().IsAppOpenAdReady(AppOpenAdUnitId)) {
    LoadAppOpenAd();
    return;
  }
  ShowAdsController* facade = Facade();
  // Used only when there is no facade, and so no cover; otherwise the facade's own wait replaces
  // it.
  float wait = 0.5f;
  if (facade) {
    // Stamped when the show is decided, ahead of the ad itself, so the delay between app-open ads
    // already counts while the cover is up.
    facade->lastTimeAppOpenAdCalled = Now();
    facade->ShowBlackAppOpenCanvas();
    wait = facade->waitTimeToCallAppOpenAfterHideBanner;
  }
  Invoke("ShowAppOpenAdInvoke", wait);
}

void ApplovinAdsController::ShowAppOpenAdInvoke() {
  // The facade is asked once more because the situation can change during the wait. A refusal
  // returns before the show is counted.
  if (ShowAdsController* facade = Facade(); facade && !facade->AppOpenMayStillShow()) return;
  ++counters_.shows;
  Sdk().ShowAppOpenAd(AppOpenAdUnitId);
}

void ApplovinAdsController::OnAppOpenLoadedEvent(const std::string&, const MaxSdkAdInfo&) {
  ShowAdsController* facade = Facade();
  // Only the very first loaded ad shows itself, and only when the facade has mediated app-open ads
  // switched on. Every later one waits until it is asked for.
  if (ShowAdsController::isFirstAppOpenAdShown || !facade || !facade->doShowMediatedAppOpen) return;
  // Set before showing. Closing an app-open ad loads the next, whose loaded event comes back here;
  // without the flag each ad would bring up another.
  ShowAdsController::isFirstAppOpenAdShown = true;
  facade->ShowAppOpenAd();
}

void ApplovinAdsController::OnAppOpenDismissedEvent(const std::string&, const MaxSdkAdInfo&) {
  LoadAppOpenAd();
  // The cover stays for 2 s after the ad has closed. The call goes by name to the facade, which
  // owns the cover.
  if (ShowAdsController* facade = Facade()) facade->Invoke("HideBlackAppOpenCanvas", 2.0f);
}

// The cover went up before the ad was tried, so a failed display has to take it down as well, or
// the player would be left looking at black. The next ad is loaded by a later readiness check.
void ApplovinAdsController::OnAppOpenDisplayFailedEvent(const std::string&, const MaxErrorInfo&, const MaxSdkAdInfo&) {
  if (ShowAdsController* facade = Facade()) facade->Invoke("HideBlackAppOpenCanvas", 2.0f);
}

// Counts and logs only, with no timed retry: another load starts when IsAppOpenReadyToShow or
// ShowAdIfReady next finds no ad.
void ApplovinAdsController::OnAdLoadFailedEvent(const std::string&, const MaxErrorInfo& errorInfo) {
  ++counters_.loadFailures;
  GateLog(errorInfo.message);
}

void ApplovinAdsController::OnAdDisplayedEvent(const std::string&, const MaxSdkAdInfo& adInfo) {
  GateLog(adInfo.ToString());
  Report(AdType::mediated_appopen);
}

void ApplovinAdsController::OnAdRevenuePaidEvent(const std::string& adUnitId, const MaxSdkAdInfo& adInfo) {
  ReportPaid(adUnitId, adInfo);
}

// ---------------------------------------------------------------------------------------------
// Banners

void ApplovinAdsController::RequestBannerAd() {
  try {
    // Offline, nothing changes at all: no banner is created and a banner hidden by the game stays
    // marked as hidden.
    if (!ShowAdsController::IsInternetAvailable()) return;
    MaxSdk& sdk = Sdk();
    // A new request overrides an earlier hide. If the mark stayed, OnBannerAdLoadedEvent would
    // return early and the new banner would never be shown.
    isBannerHiddenByGame = false;
    if (IsDualMode()) {
      // In dual mode the first unit sits top left and the second top right, each counted as a load
      // of its own. The single banner uses the first unit only.
      sdk.CreateBanner(BannerAdUnitId_1, MaxBannerPosition::TopLeft);
      sdk.SetBannerBackgroundColor(BannerAdUnitId_1, kTransparentBlack);
      sdk.CreateBanner(BannerAdUnitId_2, MaxBannerPosition::TopRight);
      sdk.SetBannerBackgroundColor(BannerAdUnitId_2, kTransparentBlack);
      counters_.bannerLoads += 2;
    } else {
      sdk.CreateBanner(BannerAdUnitId_1, MaxBannerPosition::TopCenter);
      sdk.SetBannerBackgroundColor(BannerAdUnitId_1, kOpaqueBlack);
      ++counters_.bannerLoads;
    }
    // Banners can be requested many times in a session, but the handlers are added once; a second
    // subscription would report every load and payment twice.
    if (!bannerCallbacksRegistered_) {
      bannerCallbacksRegistered_ = true;
      HandOver(sdk.banner.onAdLoaded, &ApplovinAdsController::OnBannerAdLoadedEvent);
      HandOver(sdk.banner.onAdLoadFailed, &ApplovinAdsController::OnBannerAdFailedEvent);
      HandOver(sdk.banner.onAdClicked, &ApplovinAdsController::OnBannerAdClickedEvent);
      HandOver(sdk.banner.onAdRevenuePaid, &ApplovinAdsController::OnBannerAdRevenuePaidEvent);
    }
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

void ApplovinAdsController::OnBannerAdLoadedEvent(const std::string& adUnitId, const MaxSdkAdInfo&) {
  // A banner the game hid stays hidden through its refreshes, and an unseen load is no impression.
  if (isBannerHiddenByGame) return;
  // Creating a banner does not show it; this is where it becomes visible, and it runs again for
  // each refreshed ad.
  ShowBannerAdIndividual(adUnitId);
  // The slot is found by comparing ids, so the first and second units need different ids to be
  // told apart in the reports.
  if (adUnitId == BannerAdUnitId_1) Report(BannerAdTypes::_first);
  if (adUnitId == BannerAdUnitId_2) Report(BannerAdTypes::_second);
  GateLog("Banner ad loaded");
}

// Showing and refreshing go together: a visible banner is also told to keep renewing itself.
void ApplovinAdsController::ShowBannerAdIndividual(const std::string& bannerAdId) {
  try {
    Sdk().ShowBanner(bannerAdId);
    Sdk().StartBannerAutoRefresh(bannerAdId);
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

void ApplovinAdsController::ShowBannerAd() {
  try {
    // Cleared before the SDK is called, so that a refresh arriving from now on is shown and
    // reported again.
    isBannerHiddenByGame = false;
    ShowBannerAdIndividual(BannerAdUnitId_1);
    if (IsDualMode()) ShowBannerAdIndividual(BannerAdUnitId_2);
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

void ApplovinAdsController::HideBannerAd() {
  try {
    // Marked first, so a load that finishes around this moment does not bring the banner back.
    // Hiding does not stop the refreshes, which is why the loaded handler has to test the mark.
    isBannerHiddenByGame = true;
    Sdk().HideBanner(BannerAdUnitId_1);
    if (IsDualMode()) Sdk().HideBanner(BannerAdUnitId_2);
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

// Only the views go; the event handlers remain subscribed, so RequestBannerAd can create new
// banners without adding them again.
void ApplovinAdsController::DestroyBannerAd() {
  try {
    Sdk().DestroyBanner(BannerAdUnitId_1);
    if (IsDualMode()) Sdk().DestroyBanner(BannerAdUnitId_2);
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

// No retry is scheduled from here; the failure is counted together with those of the other formats
// and logged by the name of its code.
void ApplovinAdsController::OnBannerAdFailedEvent(const std::string&, const MaxErrorInfo& errorInfo) {
  ++counters_.loadFailures;
  GateLogError(std::string("Banner ad failed to load with error code: ") + MaxErrorCodeName(errorInfo.code));
}

void ApplovinAdsController::OnBannerAdClickedEvent(const std::string&, const MaxSdkAdInfo&) {
  GateLog("Banner ad clicked");
}

void ApplovinAdsController::OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const MaxSdkAdInfo& adInfo) {
  GateLog("Banner ad revenue paid");
  // Each payment is reported under the unit that earned it, so in dual mode the two banners'
  // revenue stays apart.
  ReportPaid(adUnitId, adInfo);
}

}  // namespace tw
