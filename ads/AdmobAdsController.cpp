/*
 * Runs the AdMob side of the game's ads: it gathers consent, initialises the SDK, then loads,
 * shows and replaces interstitials, rewarded interstitials, app-open ads and up to two banners.
 * Start leads through consent to InitializeGoogleMobileAds, and OnInitialized then has
 * ShowAdsController make the first requests. Each full-screen kind holds at most one ad, and
 * closing that ad leads to the check or load that replaces it. Results go to
 * AdsAnalyticsController and rewards to RewardedAdPayout. SDK callbacks that need this component
 * hold a Ref and test it first, because the component may be gone when they arrive.
 */
#include "ads/AdmobAdsController.h"

#include <exception>

#include "ads/AdUnitSettings.h"
#include "ads/NoNetworkAdsAdapter.h"
#include "ads/RewardedAdPayout.h"
#include "ads/SetUserAccessValueForAdNetworkds.h"
#include "platform/device/Screen.h"
#include "platform/log/Log.h"
#include "platform/sdk/AdSdks.h"
#include "platform/sdk/ConsentController.h"
#include "platform/sdk/ConsentInformation.h"
#include "platform/sdk/admob/SimulatedAdmob.h"
#include "platform/sdk/notifications/WallClock.h"
#include "services/AdsAnalyticsController.h"
#include "util/TarnisDebugExtensions.h"
#include "util/TarnisMainThreadDispatcher.h"

namespace tw {

TW_REGISTER_COMPONENT(AdmobAdsController);

namespace {

using AdType = AdsAnalyticsController::AdType;
using BannerAdTypes = AdsAnalyticsController::BannerAdTypes;

// Through the log gate.
void GateLog(const std::string& message) { TarnisDebugExtensions::Log(message, false); }
void GateLogError(const std::string& message) { TarnisDebugExtensions::LogError(message, false); }

// "{0} {1}" of a paid value: the amount in micro-units and the currency code.
std::string PaidText(const AdmobAdValue& value) { return std::to_string(value.value) + " " + value.currencyCode; }

std::string ResponseText(const std::optional<AdmobResponseInfo>& info) { return info ? info->ToString() : "null"; }

// Without an analytics controller the report is dropped silently, so ads work the same in scenes
// that have none.
void Report(AdType type) {
  if (AdsAnalyticsController* analytics = AdsAnalyticsController::Instance()) analytics->AdAnalysis(type);
}

void Report(BannerAdTypes slot) {
  if (AdsAnalyticsController* analytics = AdsAnalyticsController::Instance()) analytics->AdAnalysis(slot);
}

// The paid report of an ad whose response information exists.
void ReportPaid(const std::string& adUnit, const std::optional<AdmobResponseInfo>& info, const AdmobAdValue& value) {
  // The information is passed on by address, so an empty optional has to end here, before it is
  // dereferenced.
  if (!info) return;
  if (AdsAnalyticsController* analytics = AdsAnalyticsController::Instance())
    analytics->PaidAdAnalytics(adUnit, &*info, &value);
}

// The reward hand-off, when a data holder exists.
void PayReward() {
  if (RewardedAdPayout* holder = RewardedAdPayout::Find()) holder->RewardedAdWatched();
}

}  // namespace

void AdmobAdsController::Reflect(TypeBuilder<AdmobAdsController>& t) {
  Singleton::Reflect(t);
  // ShowFirstAppOpen and ShowAppOpenAdInvoke are also started by name through Invoke, so renaming
  // either has to reach those strings as well.
  t.Field("_appId", &AdmobAdsController::_appId)
      .Field("appOpenAd_id", &AdmobAdsController::appOpenAd_id)
      .Field("_bannerID", &AdmobAdsController::_bannerID)
      .Field("adPosition", &AdmobAdsController::adPosition)
      .Field("_bannerID_2", &AdmobAdsController::_bannerID_2)
      .Field("adPosition_2", &AdmobAdsController::adPosition_2)
      .Field("adSize_InSingleMode", &AdmobAdsController::adSize_InSingleMode)
      .Field("adPosition_InSingleMode", &AdmobAdsController::adPosition_InSingleMode)
      .Field("screenPercentage", &AdmobAdsController::screenPercentage)
      .Field("_interstitialID", &AdmobAdsController::_interstitialID)
      .Field("_rewarded_interstitialID", &AdmobAdsController::_rewarded_interstitialID)
      .Method("IsInterstitialAdAvailable", &AdmobAdsController::IsInterstitialAdAvailable)
      .Method("ShowInterstitialAd", &AdmobAdsController::ShowInterstitialAd)
      .Method("RequestAndLoadInterstitialAd", &AdmobAdsController::RequestAndLoadInterstitialAd)
      .Method("DestroyInterstitialAd", &AdmobAdsController::DestroyInterstitialAd)
      .Method("IsRewardedInterstitialAdAvailable", &AdmobAdsController::IsRewardedInterstitialAdAvailable)
      .Method("ShowRewardedInterstitialAd", &AdmobAdsController::ShowRewardedInterstitialAd)
      .Method("RequestAndLoadRewardedInterstitialAd", &AdmobAdsController::RequestAndLoadRewardedInterstitialAd)
      .Method("DestroyRewardedInterstitialAd", &AdmobAdsController::DestroyRewardedInterstitialAd)
      .Method("LoadAppOpenAd", &AdmobAdsController::LoadAppOpenAd)
      .Method("IsAppOpenReadyToShow", &AdmobAdsController::IsAppOpenReadyToShow)
      .Method("ShowAppOpenAd", &AdmobAdsController::ShowAppOpenAd)
      .Method("DestroyAd", &AdmobAdsController::DestroyAd)
      .Method("LogResponseInfo", &AdmobAdsController::LogResponseInfo)
      .Method("ShowFirstAppOpen", &AdmobAdsController::ShowFirstAppOpen)
      .Method("ShowAppOpenAdInvoke", &AdmobAdsController::ShowAppOpenAdInvoke)
      .Method("RequestBannerAd", &AdmobAdsController::RequestBannerAd)
      .Method("ShowBannerAd", &AdmobAdsController::ShowBannerAd)
      .Method("HideBannerAd", &AdmobAdsController::HideBannerAd)
      .Method("DestroyBannerAd", &AdmobAdsController::DestroyBannerAd)
      .Method("InitialAdsCallForAdmob", &AdmobAdsController::InitialAdsCallForAdmob);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void AdmobAdsController::Awake() {
  // The base runs first, then the stand-aside check. Its result is kept in standsAside_ because
  // OnDestroy needs it to know whether this adapter ever took part in the SDK state.
  Singleton::Awake();
  // Disabled, a standing-aside adapter never starts and the facade passes it by for the stand-in.
  if ((standsAside_ = AdUnitSettings::StandAsideIfNetworksOff(*this))) return;
  const Settings& settings = engine().settings();
  // A setting replaces the field only when its key is present; otherwise the field keeps its
  // value. This has to be done before Start, which checks the ids for placeholders and begins the
  // path to the first loads.
  AdUnitSettings::Take(settings, "ads.admob.appId", _appId);
  AdUnitSettings::Take(settings, "ads.admob.appOpenId", appOpenAd_id);
  AdUnitSettings::Take(settings, "ads.admob.bannerId", _bannerID);
  AdUnitSettings::Take(settings, "ads.admob.bannerId2", _bannerID_2);
  AdUnitSettings::Take(settings, "ads.admob.interstitialId", _interstitialID);
  AdUnitSettings::Take(settings, "ads.admob.rewardedInterstitialId", _rewarded_interstitialID);
  // The list is rebuilt from scratch with the simulator first, and one more device is added when
  // the setting exists. Start hands the list to the SDK.
  TestDeviceIds = {AdmobRequestConfiguration::kTestDeviceSimulator};
  if (settings.Has("ads.admob.testDeviceId")) TestDeviceIds.push_back(settings.GetString("ads.admob.testDeviceId"));
}

void AdmobAdsController::Start() {
  AdUnitSettings::WarnOfPlaceholders("AdMob", {{"appOpenAd_id", &appOpenAd_id},
                                               {"_bannerID", &_bannerID},
                                               {"_bannerID_2", &_bannerID_2},
                                               {"_interstitialID", &_interstitialID},
                                               {"_rewarded_interstitialID", &_rewarded_interstitialID}});
  // An exception anywhere in the SDK set-up is logged here and does not leave Start. The steps
  // after the throwing one are then skipped.
  try {
    AdmobSdk& sdk = Sdk();
    if (SimulatedAdmob* simulation = AdSdks::Of(engine()).simulatedAdmob()) {
      if (engine().settings().Has(AdUnitSettings::kDisplaySecondsKey)) {
        // The configuration is copied, changed and set again, so the simulation's other options
        // survive. The current displaySeconds also serves as the default for the lookup.
        SimulatedAdmob::Config config = simulation->config();
        config.displaySeconds =
            engine().settings().GetNumber(AdUnitSettings::kDisplaySecondsKey, config.displaySeconds);
        simulation->SetConfig(config);
      }
    }
    MeasureScreen();
    sdk.SetiOSAppPauseOnBackground(true);
    // Has the SDK raise ad events on the main thread, where the handlers below can touch
    // components and the facade.
    sdk.SetRaiseAdEventsOnMainThread(true);
    // Starts from the SDK's current configuration so that only the test devices change. It is set
    // ahead of initialisation and thus before the first ad request.
    AdmobRequestConfiguration configuration = sdk.GetRequestConfiguration();
    configuration.testDeviceIds = TestDeviceIds;
    sdk.SetRequestConfiguration(configuration);
    InitializeGoogleMobileAdsConsent();
    // Consent may already allow requests, in which case initialisation need not wait for the form.
    // OnConsentGathered tries again later, and the guard in InitializeGoogleMobileAds keeps the
    // second call from starting the SDK twice.
    if (CanRequestAds()) InitializeGoogleMobileAds();
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

void AdmobAdsController::OnDestroy() {
  // Only the instance in use gives the SDK state up; a removed duplicate leaves it alone.
  AdmobAdsController* inUse = SceneInstance<AdmobAdsController>::Remembered();
  // The state is given up when this is the remembered instance or when none is remembered. An
  // adapter that stood aside never set it, so it leaves it alone too.
  if ((inUse == this || inUse == nullptr) && !standsAside_) isAdmobInitialized.reset();
  Singleton::OnDestroy();
}

AdmobSdk& AdmobAdsController::Sdk() const { return AdSdks::Of(engine()).admob(); }

ShowAdsController* AdmobAdsController::Facade() { return ShowAdsController::Instance(); }

float AdmobAdsController::Now() { return static_cast<float>(Time::GameTime()); }

bool AdmobAdsController::CanRequestAds() const { return ConsentInformation::Of(engine()).CanRequestAds(); }

// Without a facade the answer is DualBanner, so the banner methods then handle both views.
ShowAdsController::BannerCountType AdmobAdsController::bannerCountType() const {
  const ShowAdsController* facade = Facade();
  return facade ? facade->bannerCountType : ShowAdsController::BannerCountType::DualBanner;
}

bool AdmobAdsController::IsDualMode() const {
  return bannerCountType() == ShowAdsController::BannerCountType::DualBanner;
}

void AdmobAdsController::MeasureScreen() const {
  // Only the simulation needs to be told the screen's width and density; with a real SDK this does
  // nothing. It is called at start-up and again before each first banner view is made, so a
  // changed screen size is picked up.
  if (SimulatedAdmob* simulation = AdSdks::Of(engine()).simulatedAdmob())
    simulation->SetScreen(Screen::width(), Screen::dpi());
}

// ---------------------------------------------------------------------------------------------
// Consent and initialisation

void AdmobAdsController::InitializeGoogleMobileAdsConsent() {
  // One question at a time: the consent form comes after the first-launch question is answered.
  SetUserAccessValueForAdNetworkds* question = SetUserAccessValueForAdNetworkds::Instance();
  // While the question is open, nothing else here happens: time keeps its scale and no form is
  // requested. The connection calls this method again once the question is settled, and that
  // second pass goes on to the consent form.
  if (question && !question->settled()) {
    Ref<AdmobAdsController> self(this);
    questionSettled_ = question->onSettled.Connect([self] {
      if (AdmobAdsController* adapter = self.Get()) {
        // Disconnecting first makes the wait a one-off, so a further onSettled event cannot start
        // a second round of consent.
        adapter->questionSettled_.Disconnect();
        adapter->InitializeGoogleMobileAdsConsent();
      }
    });
    return;
  }
  GateLog("Google Mobile Ads gathering consent.");
  // Game time stands still while consent is gathered. OnConsentGathered is the counterpart that
  // sets the scale back to 1, so each path added to it has to reach that line.
  Time::SetTimeScale(0.0f);
  Ref<AdmobAdsController> self(this);
  ConsentController::GatherConsent(engine(), [self](const std::optional<std::string>& error) {
    if (AdmobAdsController* adapter = self.Get()) adapter->OnConsentGathered(error);
  });
}

// Ends the consent step. An error is only logged, because what decides about initialising is
// CanRequestAds, which may still say yes after a failed update.
void AdmobAdsController::OnConsentGathered(const std::optional<std::string>& error) {
  if (error) {
    GateLog("Failed to gather consent with error: " + *error);
  } else {
    GateLog(std::string("Google Mobile Ads consent updated: ") +
            ConsentStatusName(ConsentInformation::Of(engine()).status()));
  }
  consentGathered_ = true;
  if (CanRequestAds()) InitializeGoogleMobileAds();
  Time::SetTimeScale(1.0f);
}

// Starts the SDK at most once at a time. The optional has three states: empty means not started,
// false means a start is under way, and true means ready. A call in either of the last two states
// returns at once.
void AdmobAdsController::InitializeGoogleMobileAds() {
  if (isAdmobInitialized.has_value()) return;
  isAdmobInitialized = false;
  GateLog("Google Mobile Ads Initializing.");
  Ref<AdmobAdsController> self(this);
  Sdk().Initialize([self](const AdmobInitializationStatus* status) {
    if (AdmobAdsController* adapter = self.Get()) adapter->OnInitialized(status);
  });
}

void AdmobAdsController::OnInitialized(const AdmobInitializationStatus* status) {
  if (!status) {
    GateLogError("Google Mobile Ads initialization failed.");
    // Back to empty rather than false, so that a later call to InitializeGoogleMobileAds may try
    // again. Left at false, the guard there would turn every later attempt away.
    isAdmobInitialized.reset();
    return;
  }
  for (const auto& [name, adapterStatus] : status->getAdapterStatusMap())
    GateLog("Adapter " + name + " is " + AdmobAdapterStateName(adapterStatus.initializationState));
  GateLog("Google Mobile Ads initialization complete.");
  // Must be set before the first ads are asked for, since the availability checks answer no, and
  // load nothing, until the state is true.
  isAdmobInitialized = true;
  InitialAdsCallForAdmob();
  Ref<AdmobAdsController> self(this);
  // The close handlers are connected here, once initialisation has succeeded, and not per ad. Each
  // adopted ad forwards its own close to these component events, so one connection serves all
  // later ads of that kind.
  interstitialClosed_ = OnInterstitialAdClosedEvent.Connect([self] {
    if (AdmobAdsController* adapter = self.Get()) adapter->OnInterstitialAdClosed();
  });
  rewardedInterstitialClosed_ = OnRewardedInterstitialAdClosedEvent.Connect([self] {
    if (AdmobAdsController* adapter = self.Get()) adapter->OnRewardedInterstitialAdClosed();
  });
  interstitialLoaded_ = OnInterstitialAdLoadedEvent.Connect([] {});
  rewardedInterstitialLoaded_ = OnRewardedInterstitialAdLoadedEvent.Connect([] {});
}

void AdmobAdsController::InitialAdsCallForAdmob() {
  try {
    // The call goes through the dispatcher's queue, and the facade is looked up when the queued
    // work runs, not when it is queued.
    TarnisMainThreadDispatcher::Enqueue([] {
      if (ShowAdsController* facade = Facade()) facade->InitialAdsCallForAllNetworks();
    });
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

void AdmobAdsController::SetAppStateListener(AppStateListener listener) {
  // At most one listener is connected: a new one replaces the old, and an empty one just removes
  // it.
  appState_.Disconnect();
  if (!listener) return;
  appState_ = Sdk().AppStateNotifier().appStateChanged.Connect([listener](AdmobAppState state) {
    listener(state == AdmobAppState::Foreground ? AppState::Foreground : AppState::Background);
  });
}

// ---------------------------------------------------------------------------------------------
// Interstitials

AdmobAdsNetwork::HeldInterstitial AdmobAdsController::HeldInterstitialState() const {
  // Only reads the state. Unlike IsInterstitialAdAvailable it never starts a load, so it can be
  // asked without side effects.
  if (!interstitialAd) return HeldInterstitial::None;
  return interstitialAd->CanShowAd() ? HeldInterstitial::Showable : HeldInterstitial::NotShowable;
}

bool AdmobAdsController::IsInterstitialAdAvailable() {
  try {
    // The comparison with true turns away both the empty state and false. No load is started in
    // either case.
    if (isAdmobInitialized != true) return false;
    if (interstitialAd && interstitialAd->CanShowAd()) return true;
    // A no also starts a load, so that a later check may succeed. Calling this repeatedly while a
    // load is running therefore starts further loads; AdoptInterstitial settles which ad is kept.
    RequestAndLoadInterstitialAd();
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
  return false;
}

void AdmobAdsController::RequestAndLoadInterstitialAd() {
  try {
    // This check comes before the destroy, so going offline does not cost the ad already held.
    if (!ShowAdsController::IsInternetAvailable()) return;
    DestroyInterstitialAd();
    ++counters_.interstitialLoads;
    Ref<AdmobAdsController> self(this);
    // The result arrives in OnInterstitialLoaded. Until then interstitialAd is empty, unless an
    // earlier load that is still running delivers its ad first.
    Sdk().LoadInterstitialAd(_interstitialID, CreateAdRequest(),
                             [self](std::shared_ptr<AdmobInterstitialAd> ad, const AdmobAdError* error) {
                               if (AdmobAdsController* adapter = self.Get()) adapter->OnInterstitialLoaded(ad, error);
                             });
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

// Shared by both interstitial kinds. The caller passes the slot that holds the ad and, as member
// pointers, the unit id and the two events of its kind. The member pointers let the callbacks
// reach those members through a freshly checked Ref instead of keeping references into a component
// that may be gone.
template <class Ad>
void AdmobAdsController::AdoptInterstitial(std::shared_ptr<Ad>& held, std::shared_ptr<Ad> ad, const AdmobAdError* error,
                                           std::string AdmobAdsController::*unitId, Event<> AdmobAdsController::*loaded,
                                           Event<> AdmobAdsController::*closed) {
  // Both kinds of interstitial log the same texts.
  if (!ad || error) {
    // A failed load leaves the held ad untouched, so an ad delivered by an overlapping load stays
    // usable.
    ++counters_.loadFailures;
    GateLogError("interstitial ad failed to load an ad with error : " +
                 (error ? error->ToString() : std::string("null")));
    return;
  }
  GateLog("Interstitial ad loaded with response : " + ResponseText(ad->GetResponseInfo()));
  // Loads may overlap (each availability check that answers no starts one): the newest stands.
  if (held && held != ad) held->Destroy();
  // The slot is filled before the loaded event is raised, so its listeners already find the new ad
  // in place.
  held = ad;
  Ref<AdmobAdsController> self(this);
  std::weak_ptr<Ad> weak = ad;
  // The ad owns this listener. A shared pointer to the ad captured here would keep the ad alive
  // through itself, hence the weak one. The unit id is read when the payment arrives.
  ad->onAdPaid.Connect([self, weak, unitId](const AdmobAdValue& value) {
    GateLog("Interstitial ad paid " + PaidText(value) + ".");
    AdmobAdsController* adapter = self.Get();
    auto paying = weak.lock();
    if (adapter && paying) ReportPaid(adapter->*unitId, paying->GetResponseInfo(), value);
  });
  (this->*loaded).Invoke();
  ad->onAdFullScreenContentClosed.Connect([self, closed] {
    if (AdmobAdsController* adapter = self.Get()) (adapter->*closed).Invoke();
  });
}

void AdmobAdsController::OnInterstitialLoaded(std::shared_ptr<AdmobInterstitialAd> ad, const AdmobAdError* error) {
  AdoptInterstitial(interstitialAd, std::move(ad), error, &AdmobAdsController::_interstitialID,
                    &AdmobAdsController::OnInterstitialAdLoadedEvent, &AdmobAdsController::OnInterstitialAdClosedEvent);
}

void AdmobAdsController::ShowInterstitialAd() {
  try {
    // The time below is noted whether or not an ad could be shown. It goes to the rewarded clock
    // when the facade marks the current call as rewarded: an interstitial standing in for a
    // rewarded ad counts there and leaves the ordinary interstitial clock alone.
    if (interstitialAd && interstitialAd->CanShowAd()) {
      ++counters_.shows;
      interstitialAd->Show();
    }
    if (ShowAdsController* facade = Facade()) {
      if (facade->isCurrentCallIsRewardedCall) facade->lastTimeRewardedInterstitialAdCalled = Now();
      else facade->lastTimeInterstitialAdCalled = Now();
    }
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

void AdmobAdsController::DestroyInterstitialAd() {
  // Destroy tells the SDK to release the ad, and the reset drops this component's share of it.
  // With nothing held the call does nothing.
  if (!interstitialAd) return;
  interstitialAd->Destroy();
  interstitialAd.reset();
}

// Handles the close of an interstitial in queued work: it sees to the next ad, then pays and
// reports. The facade's isCurrentCallIsRewardedCall is read when that work runs, so the flag has
// to keep its value from the request until then.
void AdmobAdsController::OnInterstitialAdClosed() {
  try {
    Ref<AdmobAdsController> self(this);
    TarnisMainThreadDispatcher::Enqueue([self] {
      AdmobAdsController* adapter = self.Get();
      if (!adapter) return;
      // Called for its side effect: when the held ad can no longer be shown, it starts loading the
      // next one. The answer is not needed.
      adapter->IsInterstitialAdAvailable();
      const ShowAdsController* facade = Facade();
      if (facade && facade->isCurrentCallIsRewardedCall) {
        // An interstitial that stands in for a rewarded ad has no reward callback here, so its
        // close is what pays. The ordinary kind is only reported.
        ++adapter->counters_.rewards;
        PayReward();
        Report(AdType::admob_interstitial_asrewarded);
      } else {
        Report(AdType::admob_interstitial);
      }
    });
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

// ---------------------------------------------------------------------------------------------
// Rewarded interstitials

bool AdmobAdsController::IsRewardedInterstitialAdAvailable() {
  try {
    // The same rules as for the plain interstitial: not ready means no and no load, while ready
    // without a showable ad means no and a new load.
    if (isAdmobInitialized != true) return false;
    if (rewardedInterstitialAd && rewardedInterstitialAd->CanShowAd()) return true;
    RequestAndLoadRewardedInterstitialAd();
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
  return false;
}

void AdmobAdsController::RequestAndLoadRewardedInterstitialAd() {
  try {
    // Offline, the method returns before the destroy, so a held ad is kept.
    if (!ShowAdsController::IsInternetAvailable()) return;
    DestroyRewardedInterstitialAd();
    ++counters_.rewardedInterstitialLoads;
    Ref<AdmobAdsController> self(this);
    Sdk().LoadRewardedInterstitialAd(
        _rewarded_interstitialID, CreateAdRequest(),
        [self](std::shared_ptr<AdmobRewardedInterstitialAd> ad, const AdmobAdError* error) {
          if (AdmobAdsController* adapter = self.Get()) adapter->OnRewardedInterstitialLoaded(ad, error);
        });
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

void AdmobAdsController::OnRewardedInterstitialLoaded(std::shared_ptr<AdmobRewardedInterstitialAd> ad,
                                                      const AdmobAdError* error) {
  // The pointer is passed as a copy, not moved, because the lines below still need it.
  AdoptInterstitial(rewardedInterstitialAd, ad, error, &AdmobAdsController::_rewarded_interstitialID,
                    &AdmobAdsController::OnRewardedInterstitialAdLoadedEvent,
                    &AdmobAdsController::OnRewardedInterstitialAdClosedEvent);
  // The failure listener is attached only to an ad that was really adopted. The last comparison
  // covers a loaded listener that has replaced or dropped the ad in the meantime.
  if (!ad || error || rewardedInterstitialAd != ad) return;
  // The player asked for a video and saw none: the not-available panel says no reward was paid.
  ad->onAdFullScreenContentFailed.Connect([](const AdmobAdError& failure) {
    GateLogError("Rewarded interstitial ad failed to open full screen content with error : " + failure.ToString());
    TarnisMainThreadDispatcher::Enqueue([] {
      if (ShowAdsController* facade = Facade()) facade->ShowRewardedAdNotAvailablePanel();
    });
  });
}

void AdmobAdsController::ShowRewardedInterstitialAd() {
  try {
    // With nothing to show, the method leaves early and the facade's rewarded time stays as it
    // was.
    if (!rewardedInterstitialAd || !rewardedInterstitialAd->CanShowAd()) return;
    ++counters_.shows;
    Ref<AdmobAdsController> self(this);
    rewardedInterstitialAd->Show([self](const AdmobReward&) {
      // The reward is paid from the SDK's reward callback, not from the close event, so closing
      // the ad pays nothing by itself. PayReward needs no adapter and runs even when this
      // component is gone; only the counter depends on it.
      TarnisMainThreadDispatcher::Enqueue([self] {
        if (AdmobAdsController* adapter = self.Get()) ++adapter->counters_.rewards;
        PayReward();
      });
    });
    if (ShowAdsController* facade = Facade()) facade->lastTimeRewardedInterstitialAdCalled = Now();
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

void AdmobAdsController::DestroyRewardedInterstitialAd() {
  if (!rewardedInterstitialAd) return;
  rewardedInterstitialAd->Destroy();
  rewardedInterstitialAd.reset();
}

void AdmobAdsController::OnRewardedInterstitialAdClosed() {
  // Prepares the next ad if the held one is used up. The close is only counted here, as the reward
  // has its own callback.
  IsRewardedInterstitialAdAvailable();
  Report(AdType::admob_rewarded_interstitial);
}

// ---------------------------------------------------------------------------------------------
// App-open ads

void AdmobAdsController::LoadAppOpenAd() {
  // The old ad goes before the new one is requested, so _appOpenAd is empty while the load runs
  // and AppOpenAdUsable answers no.
  if (_appOpenAd) DestroyAd();
  GateLog("Loading app open ad.");
  ++counters_.appOpenLoads;
  Ref<AdmobAdsController> self(this);
  Sdk().LoadAppOpenAd(appOpenAd_id, CreateAdRequest(),
                      [self](std::shared_ptr<AdmobAppOpenAd> ad, const AdmobAdError* error) {
                        if (AdmobAdsController* adapter = self.Get()) adapter->OnAppOpenLoaded(ad, error);
                      });
}

void AdmobAdsController::DestroyAd() {
  if (!_appOpenAd) return;
  GateLog("Destroying app open ad.");
  _appOpenAd->Destroy();
  _appOpenAd.reset();
}

// Takes in a loaded app-open ad: it replaces the held one, sets the expiry, attaches the listeners
// and, until the first app-open ad of the run has been shown, sees to showing it. After that, a
// loaded ad simply waits for the next request.
void AdmobAdsController::OnAppOpenLoaded(std::shared_ptr<AdmobAppOpenAd> ad, const AdmobAdError* error) {
  if (error) {
    ++counters_.loadFailures;
    GateLogError("App open ad failed to load an ad with error : " + error->ToString());
    return;
  }
  if (!ad) {
    ++counters_.loadFailures;
    GateLogError("Unexpected error: App open ad load event fired with  null ad and null error.");
    return;
  }
  GateLog("App open ad loaded with response : " + ResponseText(ad->GetResponseInfo()));
  // Loads can overlap here too, so an ad from another load that is still held is destroyed before
  // the newest takes its place.
  if (_appOpenAd && _appOpenAd != ad) _appOpenAd->Destroy();
  _appOpenAd = ad;
  // The lifetime is counted from the moment the ad arrives, on the wall clock. AppOpenAdUsable
  // compares against the same clock, so the two must stay on one time source.
  _expireTime = WallClock::Of(engine()).Now() + TIMEOUT;
  RegisterEventHandlers_AppOpenAdd(ad);
  const ShowAdsController* facade = Facade();
  // The flag belongs to the class, not to one facade. ShowFirstAppOpen checks it again, so if it
  // is set during the 5 s wait, the delayed call does nothing.
  if (ShowAdsController::isFirstAppOpenAdShown) return;
  // With MAX first for app-open ads, MAX gets 5 s to show the first one.
  if (facade && facade->doShowMediatedAppOpen) Invoke("ShowFirstAppOpen", 5.0f);
  else ShowFirstAppOpen();
}

void AdmobAdsController::RegisterEventHandlers_AppOpenAdd(const std::shared_ptr<AdmobAppOpenAd>& ad) {
  Ref<AdmobAdsController> self(this);
  // As with the interstitials, the ad owns its listeners and they hold it weakly, so it can be
  // freed once the component lets go of it.
  std::weak_ptr<AdmobAppOpenAd> weak = ad;
  ad->onAdPaid.Connect([self, weak](const AdmobAdValue& value) {
    GateLog("App open ad paid " + PaidText(value) + ".");
    AdmobAdsController* adapter = self.Get();
    auto paying = weak.lock();
    if (adapter && paying) ReportPaid(adapter->appOpenAd_id, paying->GetResponseInfo(), value);
  });
  ad->onAdImpressionRecorded.Connect([] {
    // App-open ads are reported when the impression is recorded, whereas the interstitial kinds
    // are reported on close.
    Report(AdType::admob_appopen);
    GateLog("App open ad recorded an impression.");
  });
  ad->onAdClicked.Connect([] { GateLog("App open ad was clicked."); });
  ad->onAdFullScreenContentOpened.Connect([] { GateLog("App open ad full screen content opened."); });
  ad->onAdFullScreenContentClosed.Connect([self] {
    GateLog("App open ad full screen content closed.");
    // The next ad is loaded right after the close. The black canvas put up by ShowAppOpenAd is
    // taken down 2 s later.
    if (AdmobAdsController* adapter = self.Get()) adapter->LoadAppOpenAd();
    if (ShowAdsController* facade = Facade()) facade->Invoke("HideBlackAppOpenCanvas", 2.0f);
  });
  ad->onAdFullScreenContentFailed.Connect([](const AdmobAdError& error) {
    GateLogError("App open ad failed to open full screen content with error : " + error.ToString());
    // A failed show takes the canvas down as well; without this the black cover from ShowAppOpenAd
    // would not be removed by this ad's events.
    if (ShowAdsController* facade = Facade()) facade->Invoke("HideBlackAppOpenCanvas", 2.0f);
  });
}

bool AdmobAdsController::AppOpenAdUsable() const {
  // All three conditions must hold, and the expiry is exclusive: at exactly _expireTime the ad no
  // longer counts as usable.
  return _appOpenAd && _appOpenAd->CanShowAd() && WallClock::Of(engine()).Now() < _expireTime;
}

bool AdmobAdsController::IsAppOpenReadyToShow() {
  if (AppOpenAdUsable()) return true;
  // A missing, spent or expired ad is replaced by a fresh load, so the answer is no now and may be
  // yes later.
  LoadAppOpenAd();
  return false;
}

void AdmobAdsController::ShowFirstAppOpen() {
  if (ShowAdsController::isFirstAppOpenAdShown) return;
  // Set before the facade is called, so that a nested or later call finds it and returns. It is
  // set even when there is no facade to show the ad.
  ShowAdsController::isFirstAppOpenAdShown = true;
  if (ShowAdsController* facade = Facade()) facade->ShowAppOpenAd();
}

// First half of showing an app-open ad: it checks the ad, notes the time, covers the screen and
// leaves the actual show to ShowAppOpenAdInvoke after a short wait.
void AdmobAdsController::ShowAppOpenAd() {
  if (!AppOpenAdUsable()) {
    GateLogError("App open ad is not ready yet.");
    return;
  }
  GateLog("Showing app open ad.");
  ShowAdsController* facade = Facade();
  // Half a second applies only without a facade; otherwise the facade's own wait is used, which
  // gives a hidden banner time to go.
  float wait = 0.5f;
  if (facade) {
    facade->lastTimeAppOpenAdCalled = Now();
    facade->ShowBlackAppOpenCanvas();
    wait = facade->waitTimeToCallAppOpenAfterHideBanner;
  }
  Invoke("ShowAppOpenAdInvoke", wait);
}

void AdmobAdsController::ShowAppOpenAdInvoke() {
  // The ad was usable before the wait, but a reload in between may have emptied the slot, so it is
  // tested again.
  if (!_appOpenAd) return;
  // The ad is kept for the next app-open request when another ad took the screen meanwhile.
  if (ShowAdsController* facade = Facade(); facade && !facade->AppOpenMayStillShow()) return;
  ++counters_.shows;
  _appOpenAd->Show();
}

void AdmobAdsController::LogResponseInfo() {
  if (_appOpenAd) GateLog(ResponseText(_appOpenAd->GetResponseInfo()));
}

// ---------------------------------------------------------------------------------------------
// Banners

std::shared_ptr<AdmobBannerView> AdmobAdsController::CreateFirstBannerView() {
  // These defaults are the dual-banner layout: a standard banner at the top right. The single-mode
  // size and position settings are used only when the facade asks for one banner.
  AdmobAdSize size = AdmobAdSize::Banner();
  AdmobAdPosition position = AdmobAdPosition::TopRight;
  if (!IsDualMode()) {
    switch (adSize_InSingleMode) {
      case BannerSize::Banner:
        size = AdmobAdSize::Banner();
        break;
      // For example, 50 percent of a screen 2400 pixels wide at 400 dpi gives 0.5 * 2400 = 1200
      // pixels, which is 3 inches, and 3 * 160 = 480 units. The cast drops any fraction.
      case BannerSize::AdaptiveHalfCenter: {
        // The share of the screen's width, in density-independent pixels.
        const int width =
            static_cast<int>(screenPercentage / 100.0f * static_cast<float>(Screen::width()) / Screen::dpi() * 160.0f);
        size = AdmobAdSize::GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(width);
        break;
      }
      case BannerSize::MediumRectangle:
        size = AdmobAdSize::MediumRectangle();
        break;
      case BannerSize::IABBanner:
        size = AdmobAdSize::IABBanner();
        break;
      case BannerSize::Leaderboard:
        size = AdmobAdSize::Leaderboard();
        break;
      // Shares its branch with default, so a size value without a case of its own becomes a
      // full-width adaptive banner.
      case BannerSize::AdaptiveBanner:
      default:
        size = AdmobAdSize::GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(AdmobAdSize::kFullWidth);
        break;
    }
    position = adPosition_InSingleMode;
  }
  // The chosen values are stored in the component's fields, so they describe the view that was
  // made last.
  adSize = size;
  adPosition = position;
  MeasureScreen();
  std::shared_ptr<AdmobBannerView> view = Sdk().CreateBannerView(_bannerID, size, position);
  // The listeners are attached before LoadAd, so no impression or payment of the first ad can be
  // missed.
  ListenToAdEvents(view, _bannerID);
  ++counters_.bannerRequests;
  view->LoadAd(CreateAdRequest());
  return view;
}

// Starts the banners afresh: existing views are destroyed and new ones made and loaded.
// ShowBannerAd, in contrast, reuses a view that exists.
void AdmobAdsController::RequestBannerAd() {
  try {
    if (bannerView) bannerView->Destroy();
    // Emptied before the new view is made: if making it throws, the slot is empty and does not
    // point to a destroyed view.
    bannerView.reset();
    bannerView = CreateFirstBannerView();
    if (IsDualMode()) {
      if (bannerView_2) bannerView_2->Destroy();
      bannerView_2.reset();
      // The second view is always a standard banner at the top left, opposite the first one at the
      // top right.
      adSize_2 = AdmobAdSize::Banner();
      adPosition_2 = AdmobAdPosition::TopLeft;
      bannerView_2 = Sdk().CreateBannerView(_bannerID_2, adSize_2, adPosition_2);
      ListenToAdEvents(bannerView_2, _bannerID_2);
      ++counters_.bannerRequests;
      bannerView_2->LoadAd(CreateAdRequest());
    }
    if (ShowAdsController* facade = Facade()) facade->ShowBlackBarBannerCanvas();
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

void AdmobAdsController::RequestBannerAdSafeNullCheck() {
  // Only ever the first view: a missing second view is not made again here.
  if (!bannerView) bannerView = CreateFirstBannerView();
  if (ShowAdsController* facade = Facade()) facade->ShowBlackBarBannerCanvas();
}

void AdmobAdsController::ShowBannerAd() {
  try {
    // A hidden view is simply shown again, without a new request. Only a missing first view is
    // created, and its load starts within that call.
    if (bannerView) {
      bannerView->Show();
      if (ShowAdsController* facade = Facade()) facade->ShowBlackBarBannerCanvas();
    } else {
      RequestBannerAdSafeNullCheck();
    }
    if (IsDualMode()) {
      if (bannerView_2) {
        bannerView_2->Show();
        if (ShowAdsController* facade = Facade()) facade->ShowBlackBarBannerCanvas();
      } else {
        RequestBannerAdSafeNullCheck();
      }
    }
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

void AdmobAdsController::HideBannerAd() {
  try {
    // The views are kept, only out of sight, so ShowBannerAd can bring them back without loading.
    // The second is touched only in dual mode.
    if (bannerView) bannerView->Hide();
    if (IsDualMode() && bannerView_2) bannerView_2->Hide();
    if (ShowAdsController* facade = Facade()) facade->HideBlackBarBannerCanvas();
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

void AdmobAdsController::DestroyBannerAd() {
  try {
    // Unlike hiding, this gives the views up, and the next ShowBannerAd has to create and load the
    // first one again. The slots are emptied so that no later call reaches a destroyed view.
    if (bannerView) bannerView->Destroy();
    bannerView.reset();
    if (IsDualMode()) {
      if (bannerView_2) bannerView_2->Destroy();
      bannerView_2.reset();
    }
    if (ShowAdsController* facade = Facade()) facade->DestroyBlackBarBannerCanvas();
  } catch (const std::exception& e) {
    GateLogError(e.what());
  }
}

void AdmobAdsController::ListenToAdEvents(const std::shared_ptr<AdmobBannerView>& view, const std::string& adId) {
  Ref<AdmobAdsController> self(this);
  // The view owns these listeners, so they hold it weakly.
  std::weak_ptr<AdmobBannerView> weak = view;
  // The unit id is captured by value, as it was when the view was made, and compared with the
  // fields when the impression arrives to find the slot.
  view->onAdImpressionRecorded.Connect([self, adId] {
    AdmobAdsController* adapter = self.Get();
    if (!adapter) return;
    // Two equal units report both slots.
    if (adId == adapter->_bannerID) Report(BannerAdTypes::_first);
    if (adId == adapter->_bannerID_2) Report(BannerAdTypes::_second);
  });
  view->onAdPaid.Connect([weak, adId](const AdmobAdValue& value) {
    GateLog("Banner view paid " + PaidText(value) + ".");
    // The payment is logged in any case, but reported only while the view still exists, because
    // the response information comes from the view.
    if (auto paying = weak.lock()) ReportPaid(adId, paying->GetResponseInfo(), value);
  });
}

std::optional<float> AdmobAdsController::BannerViewHeightPixels(int index) const {
  // Index 0 means the first view and any other index the second. A missing view gives an empty
  // result, which keeps "no banner" apart from a height of 0.
  const std::shared_ptr<AdmobBannerView>& view = index == 0 ? bannerView : bannerView_2;
  if (!view) return std::nullopt;
  return view->GetHeightInPixels();
}

}  // namespace tw
