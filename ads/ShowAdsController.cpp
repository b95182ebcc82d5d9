/*
 * Decides for each ad request whether an ad may go up and which of the two networks, AdMob or MAX,
 * shows it. A full-screen request passes the switches, then the time gaps, then tries the networks
 * in order until one has an ad ready; the gaps are measured against stamps that this code only
 * reads. Banners go to one chosen network with no fallback to the other.
 * InitialAdsCallForAllNetworks does its work once, after both adapters and the server
 * configuration are ready, and starts the first loads. The canvases are created on first use and
 * then kept across scenes for reuse.
 */
#include "ads/ShowAdsController.h"

#include <exception>

#include "ads/SceneLoading.h"
#include "ads/SetUserAccessValueForAdNetworkds.h"
#include "ads/ShowAdsFlag_ServerDownload.h"
#include "platform/net/WebService.h"
#include "util/TarnisDebugExtensions.h"

namespace tw {

TW_REGISTER_COMPONENT(ShowAdsController);

// The strings are the names under which fields and methods are known outside the C++ code, so
// renaming a member leaves them to be changed by hand. The static isFirstAppOpenAdShown and the
// private subscribedToAppState_ are not registered.
void ShowAdsController::Reflect(TypeBuilder<ShowAdsController>& t) {
  Singleton::Reflect(t);
  t.Field("showInterstitialAdsFlag", &ShowAdsController::showInterstitialAdsFlag)
      .Field("showAppOpenAdsFlag", &ShowAdsController::showAppOpenAdsFlag)
      .Field("showRewardedAdsFlag", &ShowAdsController::showRewardedAdsFlag)
      .Field("showBannerAdsFlag", &ShowAdsController::showBannerAdsFlag)
      .Field("showCustomNativeAdsFlag", &ShowAdsController::showCustomNativeAdsFlag)
      .Field("doShowMediatedBanner", &ShowAdsController::doShowMediatedBanner)
      .Field("doShowMediatedAppOpen", &ShowAdsController::doShowMediatedAppOpen)
      .Field("doShowAppOpenAfterAd", &ShowAdsController::doShowAppOpenAfterAd)
      .Field("doShowInGameAds", &ShowAdsController::doShowInGameAds)
      .Field("inGameAdsDelayTime", &ShowAdsController::inGameAdsDelayTime)
      .Field("isAdmobLimited", &ShowAdsController::isAdmobLimited)
      .Field("doShowAdsOnVehiclePickup", &ShowAdsController::doShowAdsOnVehiclePickup)
      .Field("interstitialAdDelayTime", &ShowAdsController::interstitialAdDelayTime)
      .Field("rewardedAdDelayTime", &ShowAdsController::rewardedAdDelayTime)
      .Field("lastTimeInterstitialAdCalled", &ShowAdsController::lastTimeInterstitialAdCalled)
      .Field("lastTimeRewardedInterstitialAdCalled", &ShowAdsController::lastTimeRewardedInterstitialAdCalled)
      .Field("lastTimeAppOpenAdCalled", &ShowAdsController::lastTimeAppOpenAdCalled)
      .Field("bannerCountType", &ShowAdsController::bannerCountType)
      .Field("isCurrentCallIsRewardedCall", &ShowAdsController::isCurrentCallIsRewardedCall)
      .Field("canvasBlackBarPrefab", &ShowAdsController::canvasBlackBarPrefab)
      .Field("canvasBlackBarInstantiateObject", &ShowAdsController::canvasBlackBarInstantiateObject)
      .Field("canvasBlackAppOpenPrefab", &ShowAdsController::canvasBlackAppOpenPrefab)
      .Field("canvasBlackAppOpenInstantiateObject", &ShowAdsController::canvasBlackAppOpenInstantiateObject)
      .Field("adNotAvailableCanvasPrefab", &ShowAdsController::adNotAvailableCanvasPrefab)
      .Field("adNotAvailableCanvasInstance", &ShowAdsController::adNotAvailableCanvasInstance)
      .Field("isInitialAdsCallForAllNetworksAlreadyCalled",
             &ShowAdsController::isInitialAdsCallForAllNetworksAlreadyCalled)
      .Field("isApplicationPaused", &ShowAdsController::isApplicationPaused)
      .Field("waitTimeToCallAppOpenAfterHideBanner", &ShowAdsController::waitTimeToCallAppOpenAfterHideBanner)
      .Field("bannerLoadCount", &ShowAdsController::bannerLoadCount)
      .Method("ShowInterstitialAd", &ShowAdsController::ShowInterstitialAd)
      .Method("ShowRewardedAd", &ShowAdsController::ShowRewardedAd)
      .Method("ShowAppOpenAd", &ShowAdsController::ShowAppOpenAd)
      .Method("ShowBannerAd", &ShowAdsController::ShowBannerAd)
      .Method("HideBannerAd", &ShowAdsController::HideBannerAd)
      .Method("DestroyBannerAd", &ShowAdsController::DestroyBannerAd)
      .Method("InitialAdsCallForAllNetworks", &ShowAdsController::InitialAdsCallForAllNetworks)
      .Method("ShowBlackBarBannerCanvas", &ShowAdsController::ShowBlackBarBannerCanvas)
      .Method("HideBlackBarBannerCanvas", &ShowAdsController::HideBlackBarBannerCanvas)
      .Method("DestroyBlackBarBannerCanvas", &ShowAdsController::DestroyBlackBarBannerCanvas)
      .Method("ShowBlackAppOpenCanvas", &ShowAdsController::ShowBlackAppOpenCanvas)
      .Method("HideBlackAppOpenCanvas", &ShowAdsController::HideBlackAppOpenCanvas)
      .Method("DestroyBlackAppOpenCanvas", &ShowAdsController::DestroyBlackAppOpenCanvas)
      .Method("LoadBannerAd", &ShowAdsController::LoadBannerAd)
      .Method("LoadAppOpenAd", &ShowAdsController::LoadAppOpenAd)
      .Method("SkipLoadingScreen", &ShowAdsController::SkipLoadingScreen)
      .Method("ShowRewardedAdNotAvailablePanel", &ShowAdsController::ShowRewardedAdNotAvailablePanel)
      .Method("HideRewardedAdNotAvailablePanel", &ShowAdsController::HideRewardedAdNotAvailablePanel)
      .Method("DestroyRewardedAdNotAvailablePanel", &ShowAdsController::DestroyRewardedAdNotAvailablePanel);
}

// Scaled time stands still while the time scale is 0, so a delay measured on this clock does not
// run down during a pause.
float ShowAdsController::Now() { return static_cast<float>(Time::GameTime()); }

namespace {
// The first enabled adapter of a kind: a network adapter switched off stands aside for another.
template <class Network>
Network* FirstEnabled(const Engine& engine) {
  // The network type is not known to be a component, hence the dynamic cast. An object for which
  // the cast fails has no enabled state to ask and is taken as usable.
  for (Network* network : engine.FindObjectsOfType<Network>()) {
    const auto* component = dynamic_cast<const Component*>(network);
    if (!component || component->enabled()) return network;
  }
  return nullptr;
}
}  // namespace

// Searches again on each call instead of keeping a pointer, so an adapter that was loaded, removed
// or switched off since the last call is taken into account. Callers have to test for null.
AdmobAdsNetwork* ShowAdsController::Admob() const { return FirstEnabled<AdmobAdsNetwork>(engine()); }

ApplovinAdsNetwork* ShowAdsController::Applovin() const { return FirstEnabled<ApplovinAdsNetwork>(engine()); }

// The qualified name is needed: a bare IsInternetAvailable() would find this function again and
// recurse without end.
bool ShowAdsController::IsInternetAvailable() { return AdFacadeLink::IsInternetAvailable(); }

// A missing question component or a missing AdMob adapter counts as settled, since nothing would
// ever answer for it and whoever waits would be stuck.
bool ShowAdsController::FirstLaunchQuestionsSettled() const {
  const SetUserAccessValueForAdNetworkds* question = SetUserAccessValueForAdNetworkds::Instance();
  if (question && !question->settled()) return false;
  const AdmobAdsNetwork* admob = Admob();
  return !admob || admob->ConsentGathered();
}

AdFacadeLink::BannerLayout ShowAdsController::CurrentBannerLayout() const {
  // Mediation outranks bannerCountType: with doShowMediatedBanner set, SingleBanner still reports
  // Mediated.
  if (doShowMediatedBanner) return BannerLayout::Mediated;
  return bannerCountType == BannerCountType::SingleBanner ? BannerLayout::AdmobSingle : BannerLayout::AdmobDual;
}

void ShowAdsController::OnDestroy() {
  // The adapter may outlive this instance; its notifier must not call into a destroyed facade.
  if (subscribedToAppState_) {
    // An empty listener replaces ours. This is done only if the gate got as far as setting one.
    if (AdmobAdsNetwork* admob = Admob()) admob->SetAppStateListener({});
    subscribedToAppState_ = false;
  }
  Singleton::OnDestroy();
}

// ---------------------------------------------------------------------------------------------
// Readiness gate

void ShowAdsController::InitialAdsCallForAllNetworks() {
  // Until all three conditions below hold, a call returns without changing anything, so the gate
  // can be tried again as each part becomes ready. The order in which they become ready does not
  // matter.
  if (isInitialAdsCallForAllNetworksAlreadyCalled) return;
  AdmobAdsNetwork* admob = Admob();
  ApplovinAdsNetwork* max = Applovin();
  ShowAdsFlag_ServerDownload* download = ShowAdsFlag_ServerDownload::Instance();
  if (!admob || admob->IsAdmobInitialized() != true) return;
  if (!max || !max->IsInitialized()) return;
  if (!download || !download->dataDownloadedFromServerFlag) return;

  // The listener holds a handle, not the facade, so a late notification after a destroy is dropped.
  Ref<ShowAdsController> self(this);
  admob->SetAppStateListener([self](AdmobAdsNetwork::AppState state) {
    if (ShowAdsController* facade = self.Get()) facade->OnAppStateChanged(state);
  });
  subscribedToAppState_ = true;
  // Set before the loads start, so a call that comes back into the gate while they run returns at
  // the top.
  isInitialAdsCallForAllNetworksAlreadyCalled = true;

  if (showBannerAdsFlag) LoadBannerAd();
  // This switch governs more than interstitials: when it is off, the app-open and rewarded loads
  // and InitializeAllAds are skipped too, and only banners have been requested.
  if (!showInterstitialAdsFlag) return;
  if (showAppOpenAdsFlag) LoadAppOpenAd();
  // The readiness checks are called for their side effect: each starts a load.
  admob->IsInterstitialAdAvailable();
  if (showRewardedAdsFlag) {
    admob->IsRewardedInterstitialAdAvailable();
    max->IsRewardedAdAvailable();
  }
  max->InitializeAllAds();
}

// ---------------------------------------------------------------------------------------------
// Full-screen requests

bool ShowAdsController::TryInterstitialInOrder(bool doForceAdmobAd) {
  AdmobAdsNetwork* admob = Admob();
  ApplovinAdsNetwork* max = Applovin();
  // The second network is asked only when the first has nothing ready, and each branch returns
  // right after showing, so one request puts up at most one ad.
  if (doForceAdmobAd) {
    if (admob && admob->IsInterstitialAdAvailable()) {
      admob->ShowInterstitialAd();
      return true;
    }
    if (max && max->IsInterstitialAdAvailable()) {
      max->ShowInterstitialAd();
      return true;
    }
    return false;
  }
  if (max && max->IsInterstitialAdAvailable()) {
    max->ShowInterstitialAd();
    return true;
  }
  if (admob && admob->IsInterstitialAdAvailable()) {
    admob->ShowInterstitialAd();
    return true;
  }
  return false;
}

// Handles two kinds of request with different rules. A plain one that is refused or finds no ad
// ends silently; one that counts as rewarded opens the not-available panel when it is offline,
// switched off or without an ad, because the player is waiting for a reward.
void ShowAdsController::ShowInterstitialAd(bool doForceAdmobAd, bool doConsiderAsRewardedAd) {
  const float now = Now();
  if (!doConsiderAsRewardedAd) {
    if (!showInterstitialAdsFlag) return;
    // One delay guards both gaps: after the last interstitial and after the last app-open ad.
    if (!(now > lastTimeInterstitialAdCalled + interstitialAdDelayTime)) return;
    // Both comparisons are strict. With a delay of 10 and an app-open ad stamped at 100, a request
    // at 110 is refused and one at 110.5 passes. The initial stamps of -30 let an interstitial
    // through from the start: 0 > -20.
    if (!(now > lastTimeAppOpenAdCalled + interstitialAdDelayTime)) return;
    isCurrentCallIsRewardedCall = false;
    TryInterstitialInOrder(doForceAdmobAd);
    return;
  }
  if (!IsInternetAvailable() || !showRewardedAdsFlag) {
    ShowRewardedAdNotAvailablePanel();
    return;
  }
  // Too soon after the last rewarded ad: silently ignored, unlike ShowRewardedAd.
  if (!(now > lastTimeRewardedInterstitialAdCalled + rewardedAdDelayTime)) return;
  // Must be set before the network is called, because the adapters read it to tell whether the ad
  // they show pays a reward.
  isCurrentCallIsRewardedCall = true;
  if (!TryInterstitialInOrder(doForceAdmobAd)) ShowRewardedAdNotAvailablePanel();
}

bool ShowAdsController::ShowRewardedAd(bool doForceAdmobAd) {
  // With the default delay of 30 and the initial stamp of -30 the sum is 0, so the first rewarded
  // request passes as soon as game time is above 0. After an ad stamped at 50, requests up to and
  // including 80 get the panel.
  if (!IsInternetAvailable() || !showRewardedAdsFlag ||
      !(Now() > lastTimeRewardedInterstitialAdCalled + rewardedAdDelayTime)) {
    ShowRewardedAdNotAvailablePanel();
    return false;
  }
  isCurrentCallIsRewardedCall = true;
  AdmobAdsNetwork* admob = Admob();
  ApplovinAdsNetwork* max = Applovin();
  auto tryAdmob = [&] {
    if (!admob || !admob->IsRewardedInterstitialAdAvailable()) return false;
    admob->ShowRewardedInterstitialAd();
    return true;
  };
  auto tryMax = [&] {
    if (!max || !max->IsRewardedAdAvailable()) return false;
    max->ShowRewardedAd();
    return true;
  };
  // Short-circuit evaluation does the fallback: the second network is neither asked nor shown once
  // the first returns true.
  const bool shown = doForceAdmobAd ? (tryAdmob() || tryMax()) : (tryMax() || tryAdmob());
  if (!shown) ShowRewardedAdNotAvailablePanel();
  return shown;
}

// ---------------------------------------------------------------------------------------------
// App-open ads

void ShowAdsController::ShowAppOpenAd() {
  // App-open ads need the interstitial switch as well as their own.
  if (!IsInternetAvailable() || !showInterstitialAdsFlag || !showAppOpenAdsFlag) return;
  const float now = Now();
  // Unlike the strict interstitial delay, this gap lets the exact limit through: after an ad
  // stamped at 100, a request at 104.9 is refused and one at 105 passes. All three stamps must be
  // far enough back.
  if (now < lastTimeAppOpenAdCalled + kAppOpenGapSeconds || now < lastTimeInterstitialAdCalled + kAppOpenGapSeconds ||
      now < lastTimeRewardedInterstitialAdCalled + kAppOpenGapSeconds)
    return;
  AdmobAdsNetwork* admob = Admob();
  ApplovinAdsNetwork* max = Applovin();
  auto tryAdmob = [&] {
    if (!admob || !admob->IsAppOpenReadyToShow()) return false;
    admob->ShowAppOpenAd();
    SkipLoadingScreen();
    return true;
  };
  auto tryMax = [&] {
    if (!max || !max->IsAppOpenReadyToShow()) return false;
    max->ShowAdIfReady();
    return true;
  };
  // The switch only changes who is asked first; the other network still gets its turn. If neither
  // is ready nothing is shown and the player is not told.
  if (doShowMediatedAppOpen) {
    if (!tryMax()) tryAdmob();
  } else if (!tryAdmob()) {
    tryMax();
  }
}

// Both networks load, whichever is set to go first, so that the fallback in ShowAppOpenAd can find
// an ad.
void ShowAdsController::LoadAppOpenAd() {
  if (AdmobAdsNetwork* admob = Admob()) admob->LoadAppOpenAd();
  if (ApplovinAdsNetwork* max = Applovin()) max->LoadAppOpenAd();
}

// Compares stamps instead of asking what is on screen. With the app-open ad stamped at 200 and a
// rewarded ad at 200.3, the second test fails and the result is false; an equal stamp counts
// against the app-open ad too.
bool ShowAdsController::AppOpenMayStillShow() {
  // The gap rule is checked when the app-open ad is asked for, but the ad goes up only after the
  // cover's wait; a rewarded or interstitial request in that moment passes its own rules (they do
  // not look at app-open ads), so the one the player asked for keeps the screen. Another ad's
  // stamp at or after the app-open's can only come from such a request: the gap rule keeps every
  // earlier one at least 5 s before it.
  if (lastTimeInterstitialAdCalled < lastTimeAppOpenAdCalled &&
      lastTimeRewardedInterstitialAdCalled < lastTimeAppOpenAdCalled)
    return true;
  TarnisDebugExtensions::Log("App open ad not shown: another full-screen ad went up first.", false);
  HideBlackAppOpenCanvas();
  return false;
}

void ShowAdsController::SkipLoadingScreen() {
  // With no loader among the loaded objects there is no loading screen to shorten, and the call
  // does nothing.
  if (SceneLoading* loader = engine().FindObjectOfType<SceneLoading>()) loader->SetMinimumWait(1.0f);
}

void ShowAdsController::OnAppStateChanged(AdmobAdsNetwork::AppState state) {
  if (state == AdmobAdsNetwork::AppState::Foreground && showAppOpenAdsFlag) ShowAppOpenAd();
}

void ShowAdsController::OnApplicationPause(bool pause) {
  TarnisDebugExtensions::Log(std::string("IsAplicationPaused : ") + (pause ? "True" : "False"), false);
  // Acts only on the change from paused to running; a running report with no pause stored before
  // it just stores the state.
  if (isApplicationPaused && !pause) {
    // Returning here keeps the stored pause state, so the next running report checks again.
    if (!(doShowAppOpenAfterAd && showInterstitialAdsFlag && IsInternetAvailable())) return;
    // For example, with an app-open ad stamped at 60, a resume at 62 returns here with
    // isApplicationPaused still true, and a running report at 66 gets past this test.
    if (Now() < lastTimeAppOpenAdCalled + kAppOpenGapSeconds) return;
    if (ApplovinAdsNetwork* max = Applovin(); max && max->IsAppOpenReadyToShow()) max->ShowAdIfReady();
  }
  isApplicationPaused = pause;
}

// ---------------------------------------------------------------------------------------------
// Banners

void ShowAdsController::LoadBannerAd() {
  if (!showBannerAdsFlag) return;
  if (doShowMediatedBanner) {
    // If the chosen network is not ready, control falls to the retry below; the other network is
    // not tried in its place.
    if (ApplovinAdsNetwork* max = Applovin(); max && max->IsInitialized()) {
      max->RequestBannerAd();
      return;
    }
  } else if (AdmobAdsNetwork* admob = Admob(); admob && admob->IsAdmobInitialized() == true) {
    admob->RequestBannerAd();
    return;
  }
  // Three retries, 5, 10 and 15 s apart; after that banners stay off for this run.
  if (bannerLoadCount <= 2) {
    // Counted up before use, so the waits come out as 1 x 5, 2 x 5 and 3 x 5 seconds. A successful
    // request does not set the count back, so all callers share the three retries.
    ++bannerLoadCount;
    Invoke("LoadBannerAd", static_cast<float>(bannerLoadCount) * 5.0f);
  }
}

namespace {
// Runs one banner operation on the chosen network; an adapter's exception is logged and passed on.
template <class Fn>
void ForwardBanner(const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    TarnisDebugExtensions::LogError(std::string(what) + ": " + e.what(), false);
    // A bare throw passes on the same exception object, so the caller still sees its original
    // type.
    throw;
  }
}
}  // namespace

void ShowAdsController::ShowBannerAd() {
  if (!showBannerAdsFlag) return;
  ForwardBanner("ShowBannerAd", [&] {
    if (doShowMediatedBanner) {
      if (ApplovinAdsNetwork* max = Applovin()) max->ShowBannerAd();
    } else if (AdmobAdsNetwork* admob = Admob()) {
      admob->ShowBannerAd();
    }
  });
}

// Works without looking at showBannerAdsFlag, as DestroyBannerAd does, so a banner already up can
// be taken down after the switch has gone off.
void ShowAdsController::HideBannerAd() {
  ForwardBanner("HideBannerAd", [&] {
    if (doShowMediatedBanner) {
      if (ApplovinAdsNetwork* max = Applovin()) max->HideBannerAd();
    } else if (AdmobAdsNetwork* admob = Admob()) {
      admob->HideBannerAd();
    }
  });
}

void ShowAdsController::DestroyBannerAd() {
  ForwardBanner("DestroyBannerAd", [&] {
    // The network is chosen by the switch as it stands at this call, not by which one loaded the
    // banner.
    if (doShowMediatedBanner) {
      if (ApplovinAdsNetwork* max = Applovin()) max->DestroyBannerAd();
    } else if (AdmobAdsNetwork* admob = Admob()) {
      admob->DestroyBannerAd();
    }
  });
}

// ---------------------------------------------------------------------------------------------
// Canvases and the not-available panel

void ShowAdsController::ShowCanvas(const std::string& prefab, Ref<GameObject>& instance) {
  // The handle is empty before the first use and again after the canvas was destroyed, so showing
  // it after a Destroy call has taken effect builds a new one.
  if (!instance) {
    // A missing or broken template is logged by the engine; the request then shows nothing.
    GameObject* created = engine().InstantiateTemplate(prefab);
    if (!created) return;
    // Without this the next scene load would take the canvas away, possibly while an ad is up.
    engine().DontDestroyOnLoad(created);
    instance = Ref<GameObject>(created);
  }
  instance->SetActive(true);
}

void ShowAdsController::ShowBlackBarBannerCanvas() {
  ShowCanvas(canvasBlackBarPrefab, canvasBlackBarInstantiateObject);
}

// Keeps the instance, so the next show only reactivates it; DestroyBlackBarBannerCanvas gives it
// up and the next show pays for a new one.
void ShowAdsController::HideBlackBarBannerCanvas() {
  if (canvasBlackBarInstantiateObject) canvasBlackBarInstantiateObject->SetActive(false);
}

void ShowAdsController::DestroyBlackBarBannerCanvas() {
  if (canvasBlackBarInstantiateObject) engine().Destroy(canvasBlackBarInstantiateObject.Get());
}

void ShowAdsController::ShowBlackAppOpenCanvas() {
  ShowCanvas(canvasBlackAppOpenPrefab, canvasBlackAppOpenInstantiateObject);
}

// Does nothing when the cover was never raised, so AppOpenMayStillShow and delayed calls can use
// it without checking first.
void ShowAdsController::HideBlackAppOpenCanvas() {
  if (canvasBlackAppOpenInstantiateObject) canvasBlackAppOpenInstantiateObject->SetActive(false);
}

void ShowAdsController::DestroyBlackAppOpenCanvas() {
  if (canvasBlackAppOpenInstantiateObject) engine().Destroy(canvasBlackAppOpenInstantiateObject.Get());
}

void ShowAdsController::ShowRewardedAdNotAvailablePanel() {
  ShowCanvas(adNotAvailableCanvasPrefab, adNotAvailableCanvasInstance);
  Invoke("HideRewardedAdNotAvailablePanel", kNotAvailablePanelSeconds);
  // Delayed calls never fire while the game is paused (time scale 0), which would leave the panel
  // over a paused screen for good; a real-time wait hides it there as well.
  if (Time::TimeScale() <= 0.0f) {
    Ref<ShowAdsController> self(this);
    // The handle is passed as a parameter because parameters are copied into the coroutine's
    // frame. A lambda capture would live in the temporary lambda, which is gone by the time the
    // wait ends.
    StartCoroutine(
        [](Ref<ShowAdsController> facade) -> Routine {
          co_await WaitForSecondsRealtime(kNotAvailablePanelSeconds);
          // The facade may have been destroyed during the wait, so the handle is tested again. If
          // the game resumed meanwhile, the delayed call can hide the panel as well; hiding it
          // twice changes nothing.
          if (facade) facade->HideRewardedAdNotAvailablePanel();
        }(self),
        "HideNotAvailablePanelRealtime");
  }
}

void ShowAdsController::HideRewardedAdNotAvailablePanel() {
  if (adNotAvailableCanvasInstance) adNotAvailableCanvasInstance->SetActive(false);
}

// Leaves any pending hide in place; once the canvas is gone, the test in
// HideRewardedAdNotAvailablePanel turns that call into a no-op.
void ShowAdsController::DestroyRewardedAdNotAvailablePanel() {
  if (adNotAvailableCanvasInstance) engine().Destroy(adNotAvailableCanvasInstance.Get());
}

}  // namespace tw
