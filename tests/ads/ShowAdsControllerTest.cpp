#include "ads/ShowAdsController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdCaller.h"
#include "ads/BannerBlackBarCanvasController.h"
#include "ads/ShowAdsFlag_ServerDownload.h"
#include "game/flow/Data_Container.h"
#include "game/flow/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/net/WebService.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/ads/AdNetworkScene.h"
#include "tests/support/RunFor.h"

namespace tw {
namespace {

constexpr double kDt = 1.0 / 60.0;

// The facade with every switch on over both network adapters on the simulated SDKs, whose ads
// come from the development ad server; the configuration downloader does not run (the test sets
// its flag) and the game's real canvas templates are used. Full-screen ads stay up until closed.
class FacadeTest : public ::testing::Test, public test::AdNetworkScene {
 protected:
  float Now() const { return static_cast<float>(Time::GameTime()); }
  bool PanelShown() const {
    return f->adNotAvailableCanvasInstance && f->adNotAvailableCanvasInstance->activeInHierarchy();
  }
  // Starts both networks and passes the gate, then waits for the loads the test needs.
  void Start(Json fields = AllAdsOn()) {
    Load(std::move(fields));
    ASSERT_TRUE(StartNetworks());
    OpenGate();
    ASSERT_TRUE(f->isInitialAdsCallForAllNetworksAlreadyCalled);
  }
  bool AdmobHas(const std::string& format) {
    if (format == "interstitial") return admob->interstitialAd && admob->interstitialAd->CanShowAd();
    if (format == "rewarded_interstitial")
      return admob->rewardedInterstitialAd && admob->rewardedInterstitialAd->CanShowAd();
    return admob->_appOpenAd && admob->_appOpenAd->CanShowAd();
  }
  bool MaxHas(const std::string& format) {
    if (format == "interstitial") return Max().IsInterstitialReady(max->InterstitialAdUnitId);
    if (format == "rewarded") return Max().IsRewardedAdReady(max->RewardedAdUnitId);
    return Max().IsAppOpenAdReady(max->AppOpenAdUnitId);
  }
  bool WaitFor(const std::string& admobFormat, const std::string& maxFormat) {
    return RunUntil(
        [&] { return (admobFormat.empty() || AdmobHas(admobFormat)) && (maxFormat.empty() || MaxHas(maxFormat)); });
  }
  // Loads the scene and runs until consent gathering has given the game its clock back.
  void LoadPastConsent() {
    Load();
    Frame();
    ASSERT_TRUE(RunUntil([&] { return Time::TimeScale() == 1.0f; }));
    Frame();
  }
  // Closes whatever full-screen ad is up and waits until both screens are clear.
  void CloseAds() {
    Admob().CloseShownAd();
    Max().CloseShownAd();
    ASSERT_TRUE(RunUntil([&] { return Showing(Admob()).empty() && Showing(Max()).empty(); }));
    RunFrames(2);
  }
};

// A scene whose two networks fill `format` as told (a network without fill answers 204).
struct FillCase {
  bool admobFills, maxFills;
};
void ServeFills(test::AdNetworkScene& scene, const char* admobFormat, const char* maxFormat, FillCase c) {
  if (!c.admobFills) scene.Serve("admob", admobFormat, test::AdNetworkScene::Failing(204));
  if (!c.maxFills) scene.Serve("max", maxFormat, test::AdNetworkScene::Failing(204));
}

TEST_F(FacadeTest, PlainInterstitialKeepsItsGapsAndNeverOpensThePanel) {
  Json fields = AllAdsOn();
  fields["showAppOpenAdsFlag"] = false;
  Start(fields);
  ASSERT_TRUE(WaitFor("interstitial", "interstitial"));
  struct Case {
    float sinceInterstitial, sinceAppOpen;
    bool shown;
  };
  for (const Case& c :
       {Case{5.0f, 60.0f, false}, Case{10.01f, 60.0f, true}, Case{60.0f, 8.0f, false}, Case{60.0f, 10.01f, true}}) {
    SCOPED_TRACE(testing::Message() << c.sinceInterstitial << " / " << c.sinceAppOpen);
    ASSERT_TRUE(WaitFor("interstitial", "interstitial"));
    f->lastTimeInterstitialAdCalled = Now() - c.sinceInterstitial;
    f->lastTimeAppOpenAdCalled = Now() - c.sinceAppOpen;
    f->ShowInterstitialAd(false, false);
    EXPECT_EQ(Showing(Max()), c.shown ? "interstitial" : "");
    // The shown ad stamped its time, so an immediate second request is refused.
    if (c.shown) {
      EXPECT_EQ(f->lastTimeInterstitialAdCalled, Now());
      CloseAds();
    }
    EXPECT_FALSE(f->isCurrentCallIsRewardedCall);
  }
  EXPECT_FALSE(PanelShown());

  f->showInterstitialAdsFlag = false;
  f->lastTimeInterstitialAdCalled = -30.0f;
  ASSERT_TRUE(WaitFor("interstitial", "interstitial"));
  f->ShowInterstitialAd(false, false);
  EXPECT_EQ(Showing(Max()), "");
  EXPECT_EQ(Showing(Admob()), "");
}

// Network order: MAX first unless AdMob is forced, each falling back to the other.
TEST(FacadeOrderTest, PlainInterstitialsTryMaxFirstUnlessAdmobIsForcedAndFallBack) {
  struct Order {
    bool force;
    FillCase fills;
    const char* admobShows;
    const char* maxShows;
  };
  for (const Order& o : {Order{false, {true, true}, "", "interstitial"}, Order{true, {true, true}, "interstitial", ""},
                         Order{false, {true, false}, "interstitial", ""},
                         Order{true, {false, true}, "", "interstitial"}, Order{true, {false, false}, "", ""}}) {
    SCOPED_TRACE(testing::Message() << "force " << o.force << " admob " << o.fills.admobFills << " max "
                                    << o.fills.maxFills);
    test::AdNetworkScene scene;
    ServeFills(scene, "interstitial", "interstitial", o.fills);
    Json fields = test::AdNetworkScene::AllAdsOn();
    fields["showAppOpenAdsFlag"] = false;
    scene.Load(fields);
    ASSERT_TRUE(scene.StartNetworks());
    scene.OpenGate();
    // Loads answered, with an ad or without.
    ASSERT_TRUE(scene.RunUntil([&] {
      const bool admobDone =
          o.fills.admobFills ? scene.admob->interstitialAd != nullptr : scene.admob->counters().loadFailures > 0;
      const bool maxDone = o.fills.maxFills ? scene.Max().IsInterstitialReady(scene.max->InterstitialAdUnitId)
                                            : scene.max->interstitialRetryAttempt > 0;
      return admobDone && maxDone;
    }));
    scene.f->ShowInterstitialAd(o.force, false);
    EXPECT_EQ(scene.Showing(scene.Admob()), o.admobShows);
    EXPECT_EQ(scene.Showing(scene.Max()), o.maxShows);
    EXPECT_FALSE(scene.f->isCurrentCallIsRewardedCall);
    EXPECT_FALSE(scene.f->adNotAvailableCanvasInstance);
  }
}

TEST_F(FacadeTest, RewardedRequestsRefuseTooSoonAndAtTimeZero) {
  Load();
  // Game time 0 with no earlier rewarded ad: 0 is not greater than -30 + 30.
  EXPECT_EQ(Now(), 0.0f);
  EXPECT_FALSE(f->ShowRewardedAd(false));
  EXPECT_TRUE(PanelShown());

  ASSERT_TRUE(StartNetworks());
  ShowAdsController::isFirstAppOpenAdShown = true;  // no app-open ad in the way
  OpenGate();
  ASSERT_TRUE(WaitFor("interstitial", "rewarded"));
  RunFor(2.5);
  EXPECT_FALSE(PanelShown());
  // The same moment as the gap's end is refused too: the comparison is strict.
  f->rewardedAdDelayTime = 0.0f;
  f->lastTimeRewardedInterstitialAdCalled = Now();
  EXPECT_FALSE(f->ShowRewardedAd(false));
  EXPECT_EQ(Showing(Max()), "");
  f->rewardedAdDelayTime = 30.0f;
  f->HideRewardedAdNotAvailablePanel();

  f->lastTimeRewardedInterstitialAdCalled = -30.0f;
  EXPECT_TRUE(f->ShowRewardedAd(false));
  EXPECT_EQ(Showing(Max()), "rewarded");
  EXPECT_TRUE(f->isCurrentCallIsRewardedCall);
  CloseAds();

  // 20 s after that ad (delay 30): the rewarded call shows the panel, the interstitial counted as
  // rewarded stays silent.
  f->lastTimeRewardedInterstitialAdCalled = Now() - 20.0f;
  EXPECT_FALSE(f->ShowRewardedAd(false));
  EXPECT_TRUE(PanelShown());
  RunFor(2.5);
  ASSERT_FALSE(PanelShown());
  f->ShowInterstitialAd(false, true);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(Showing(Max()) + Showing(Admob()), "");

  // With the gap over, the counted interstitial is shown as a rewarded call.
  ASSERT_TRUE(WaitFor("interstitial", ""));
  f->lastTimeRewardedInterstitialAdCalled = Now() - 31.0f;
  f->ShowInterstitialAd(true, true);
  EXPECT_EQ(Showing(Admob()), "interstitial");
  EXPECT_TRUE(f->isCurrentCallIsRewardedCall);
}

TEST(FacadeRewardedTest, RewardedNetworkOrderAndThePanelCases) {
  struct Case {
    const char* what;
    bool force;
    FillCase fills;
    bool online, flag;
    const char* admobShows;
    const char* maxShows;
  };
  for (const Case& c : {
           // Only MAX has a rewarded ad: forcing AdMob falls back to it and reports success.
           Case{"forced, MAX only", true, {false, true}, true, true, "", "rewarded"},
           Case{"both, MAX first", false, {true, true}, true, true, "", "rewarded"},
           Case{"forced, both", true, {true, true}, true, true, "rewarded_interstitial", ""},
           Case{"offline", false, {true, true}, false, true, "", ""},
           Case{"switched off", false, {true, true}, true, false, "", ""},
           Case{"nothing ready", false, {false, false}, true, true, "", ""},
       }) {
    SCOPED_TRACE(c.what);
    test::AdNetworkScene scene;
    ServeFills(scene, "rewarded_interstitial", "rewarded", c.fills);
    ServeFills(scene, "interstitial", "interstitial", c.fills);
    Json fields = test::AdNetworkScene::AllAdsOn();
    fields["showAppOpenAdsFlag"] = false;
    fields["showBannerAdsFlag"] = false;
    scene.Load(fields);
    ASSERT_TRUE(scene.StartNetworks());
    scene.OpenGate();
    ASSERT_TRUE(scene.RunUntil([&] {
      const bool admobDone = c.fills.admobFills ? scene.admob->rewardedInterstitialAd != nullptr
                                                : scene.admob->counters().loadFailures >= 2;
      const bool maxDone = c.fills.maxFills ? scene.Max().IsRewardedAdReady(scene.max->RewardedAdUnitId)
                                            : scene.max->rewardedRetryAttempt > 0;
      return admobDone && maxDone;
    }));
    scene.SetOnline(c.online);
    scene.f->showRewardedAdsFlag = c.flag;
    const bool expectShown = *c.admobShows || *c.maxShows;
    EXPECT_EQ(scene.f->ShowRewardedAd(c.force), expectShown);
    EXPECT_EQ(scene.Showing(scene.Admob()), c.admobShows);
    EXPECT_EQ(scene.Showing(scene.Max()), c.maxShows);
    auto panelShown = [&] {
      return scene.f->adNotAvailableCanvasInstance && scene.f->adNotAvailableCanvasInstance->activeInHierarchy();
    };
    EXPECT_EQ(panelShown(), !expectShown);
    if (expectShown) continue;
    // The interstitial counted as rewarded opens the panel in the same cases.
    scene.f->HideRewardedAdNotAvailablePanel();
    scene.f->ShowInterstitialAd(false, true);
    EXPECT_TRUE(panelShown());
  }
}

TEST_F(FacadeTest, NotAvailablePanelIsRealAndHidesTwoSecondsAfterTheFirstRequest) {
  Load();
  RunFor(1);
  f->ShowRewardedAdNotAvailablePanel();
  ASSERT_TRUE(PanelShown());
  const Text* message = f->adNotAvailableCanvasInstance->GetComponentInChildren<Text>();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text, "No video available right now");
  EXPECT_TRUE(engine.IsMarkedDontDestroyOnLoad(f->adNotAvailableCanvasInstance.Get()));
  GameObject* first = f->adNotAvailableCanvasInstance.Get();

  RunFor(1);
  f->ShowRewardedAdNotAvailablePanel();
  RunFor(0.9);
  EXPECT_TRUE(PanelShown());
  RunFor(0.2);
  EXPECT_FALSE(PanelShown());
  f->ShowRewardedAdNotAvailablePanel();
  EXPECT_EQ(f->adNotAvailableCanvasInstance.Get(), first);

  // While the game is paused delayed calls stand still; the panel still goes after 2 s.
  RunFor(3);
  engine.time().timeScale = 0.0f;
  Frame();
  f->ShowRewardedAdNotAvailablePanel();
  RunFor(2.2);
  EXPECT_FALSE(PanelShown());
}

TEST_F(FacadeTest, ReadinessGatePassesOnTheLastOfThreeCallsAndOnlyOnce) {
  Configure([](SimulatedAdmob::Config& c, SimulatedMax::Config& m) {
    c.initLatency = 0.1;
    m.initLatency = 0.4;
  });
  Load();
  AdmobAppStateNotifier& notifier = Admob().AppStateNotifier();
  // AdMob ready, then MAX ready: each offers the gate a pass through the dispatcher.
  ASSERT_TRUE(RunUntil([&] { return AdmobAdsController::isAdmobInitialized == true; }));
  RunFrames(2);
  EXPECT_FALSE(max->IsInitialized());
  EXPECT_FALSE(f->isInitialAdsCallForAllNetworksAlreadyCalled);
  ASSERT_TRUE(RunUntil([&] { return max->IsInitialized(); }));
  RunFrames(2);
  EXPECT_FALSE(f->isInitialAdsCallForAllNetworksAlreadyCalled);
  EXPECT_EQ(Admob().requestsSent() + Max().requestsSent(), 0u);
  EXPECT_TRUE(notifier.appStateChanged.empty());

  OpenGate();                                      // the configuration arrives
  EXPECT_EQ(admob->counters().bannerRequests, 2);  // dual banners
  EXPECT_EQ(admob->counters().appOpenLoads, 1);
  EXPECT_EQ(max->counters().appOpenLoads, 1);
  EXPECT_EQ(admob->counters().interstitialLoads, 1);
  EXPECT_EQ(admob->counters().rewardedInterstitialLoads, 1);
  EXPECT_EQ(max->counters().rewardedLoads, 1);
  EXPECT_TRUE(max->isLocallyInitializedFlag);  // InitializeAllAds: interstitials too
  EXPECT_EQ(max->counters().interstitialLoads, 1);
  EXPECT_EQ(notifier.appStateChanged.listenerCount(), 1u);

  const AdmobAdsController::Counters admobBefore = admob->counters();
  const ApplovinAdsController::Counters maxBefore = max->counters();
  f->InitialAdsCallForAllNetworks();
  EXPECT_EQ(admob->counters().interstitialLoads, admobBefore.interstitialLoads);
  EXPECT_EQ(admob->counters().bannerRequests, admobBefore.bannerRequests);
  EXPECT_EQ(max->counters().interstitialLoads + max->counters().appOpenLoads,
            maxBefore.interstitialLoads + maxBefore.appOpenLoads);
  EXPECT_EQ(notifier.appStateChanged.listenerCount(), 1u);
}

TEST_F(FacadeTest, AppOpenOnForegroundKeepsFiveSecondsFromEveryAd) {
  ShowAdsController::isFirstAppOpenAdShown = true;  // the app-open ads here come from the foreground
  Json fields = AllAdsOn();
  fields["showBannerAdsFlag"] = false;
  Start(fields);
  ASSERT_TRUE(WaitFor("app_open", "app_open"));
  auto toForeground = [&] {
    engine.SetApplicationPaused(true);
    Frame();
    engine.SetApplicationPaused(false);
    Frame();
    RunFor(0.6);  // the cover, then the ad
  };
  struct Case {
    float sinceInterstitial;
    bool shown;
  };
  for (const Case& c : {Case{4.0f, false}, Case{5.0f, true}}) {
    SCOPED_TRACE(c.sinceInterstitial);
    ASSERT_TRUE(WaitFor("app_open", "app_open"));
    f->lastTimeAppOpenAdCalled = f->lastTimeRewardedInterstitialAdCalled = -30.0f;
    // The frames to the foreground report take a little game time of their own.
    f->lastTimeInterstitialAdCalled = Now() - c.sinceInterstitial + 2.0f / 60.0f;
    toForeground();
    EXPECT_EQ(Showing(Admob()), c.shown ? "app_open" : "");
    CloseAds();
  }
  // Background reports and a cleared interstitial switch show nothing.
  ASSERT_TRUE(WaitFor("app_open", "app_open"));
  f->lastTimeAppOpenAdCalled = f->lastTimeInterstitialAdCalled = -30.0f;
  engine.SetApplicationPaused(true);
  RunFor(1.0);
  EXPECT_EQ(Showing(Admob()), "");
  engine.SetApplicationPaused(false);
  f->showInterstitialAdsFlag = false;
  RunFor(1.0);
  f->ShowAppOpenAd();
  RunFor(1.0);
  EXPECT_EQ(Showing(Admob()) + Showing(Max()), "");

  // Mediated app-open tries MAX first; an AdMob app-open shortens a loading screen to 1 s.
  f->showInterstitialAdsFlag = true;
  f->doShowMediatedAppOpen = true;
  f->ShowAppOpenAd();
  RunFor(0.6);
  EXPECT_EQ(Showing(Max()), "app_open");
  EXPECT_EQ(Showing(Admob()), "");
  CloseAds();

  GameObject* loaderObject = engine.CreateGameObject("Loader");
  auto* loader = loaderObject->AddComponent<SceneLoader>();
  f->lastTimeAppOpenAdCalled = -30.0f;
  Serve("max", "app_open", Failing(204));
  ASSERT_TRUE(RunUntil([&] { return !MaxHas("app_open") && AdmobHas("app_open"); }));
  f->ShowAppOpenAd();
  RunFor(0.6);
  EXPECT_EQ(Showing(Admob()), "app_open");
  EXPECT_FLOAT_EQ(loader->waitTimeToLoad, 1.0f);
}

// An app-open ad goes up the cover's wait after it was asked for; a rewarded video the player asks
// for in that moment keeps the screen (neither covered nor closed), the app-open ad stays loaded
// for a later request and its cover comes down. Each network's app-open against the other's
// rewarded ad.
TEST_F(FacadeTest, AppOpenOnItsWayUpGivesWayToARewardedVideoAskedForMeanwhile) {
  ShowAdsController::isFirstAppOpenAdShown = true;  // the requests here are the test's
  Json fields = AllAdsOn();
  fields["showBannerAdsFlag"] = false;
  Start(fields);
  struct Case {
    bool mediatedAppOpen;  // MAX's app-open against AdMob's rewarded interstitial, else the reverse
  };
  for (const Case& c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.mediatedAppOpen ? "MAX app-open" : "AdMob app-open");
    SimulatedAdSdk& appOpenSdk = c.mediatedAppOpen ? static_cast<SimulatedAdSdk&>(Max()) : Admob();
    SimulatedAdSdk& rewardedSdk = c.mediatedAppOpen ? static_cast<SimulatedAdSdk&>(Admob()) : Max();
    const std::string rewarded = c.mediatedAppOpen ? "rewarded_interstitial" : "rewarded";
    ASSERT_TRUE(c.mediatedAppOpen ? WaitFor("rewarded_interstitial", "app_open") : WaitFor("app_open", "rewarded"));
    f->doShowMediatedAppOpen = c.mediatedAppOpen;
    f->lastTimeAppOpenAdCalled = f->lastTimeInterstitialAdCalled = f->lastTimeRewardedInterstitialAdCalled = -30.0f;

    f->ShowAppOpenAd();
    ASSERT_TRUE(f->canvasBlackAppOpenInstantiateObject && f->canvasBlackAppOpenInstantiateObject->activeSelf());
    RunFor(0.2);
    ASSERT_TRUE(f->ShowRewardedAd(c.mediatedAppOpen));
    RunFor(0.6);
    EXPECT_EQ(Showing(rewardedSdk), rewarded);
    EXPECT_EQ(Showing(appOpenSdk), "");
    // The video stops game time, and with it the app-open ad's wait: it must not come up once the
    // video has gone either.
    CloseAds();
    RunFor(1.0);
    EXPECT_EQ(Showing(appOpenSdk), "");
    EXPECT_FALSE(f->canvasBlackAppOpenInstantiateObject->activeSelf());
    EXPECT_TRUE(c.mediatedAppOpen ? MaxHas("app_open") : AdmobHas("app_open"));
  }
}

TEST_F(FacadeTest, ResumeWithTheSwitchClearedKeepsThePausedState) {
  // App-open ads on return through the notifier are off: only the resume rule shows them here.
  Json fields = AllAdsOn();
  fields["showAppOpenAdsFlag"] = false;
  fields["showBannerAdsFlag"] = false;
  Start(fields);
  max->LoadAppOpenAd();
  admob->LoadAppOpenAd();
  ASSERT_TRUE(WaitFor("app_open", "app_open"));
  f->doShowAppOpenAfterAd = false;
  engine.SetApplicationPaused(true);
  Frame();
  ASSERT_TRUE(f->isApplicationPaused);
  engine.SetApplicationPaused(false);
  Frame();
  EXPECT_TRUE(f->isApplicationPaused);
  RunFor(1.0);
  EXPECT_EQ(Showing(Max()), "");

  // The next running report checks again, now with the switch set: MAX only.
  f->doShowAppOpenAfterAd = true;
  f->OnApplicationPause(false);
  EXPECT_FALSE(f->isApplicationPaused);
  RunFor(0.6);
  EXPECT_EQ(Showing(Max()), "app_open");
  EXPECT_EQ(Showing(Admob()), "");
}

TEST_F(FacadeTest, BannerRetriesAfterFiveTenAndFifteenSecondsThenStops) {
  // AdMob comes up after the last retry.
  Configure([](SimulatedAdmob::Config& c, SimulatedMax::Config&) { c.initLatency = 31.0; });
  LoadPastConsent();
  f->LoadBannerAd();
  EXPECT_EQ(f->bannerLoadCount, 1);
  // Retries at 5, 15 (5 + 10) and 30 (15 + 15) s of game time.
  test::RunFor(engine, 4.9, kDt);
  EXPECT_EQ(f->bannerLoadCount, 1);
  test::RunFor(engine, 0.3, kDt);
  EXPECT_EQ(f->bannerLoadCount, 2);
  test::RunFor(engine, 9.6, kDt);
  EXPECT_EQ(f->bannerLoadCount, 2);
  test::RunFor(engine, 0.4, kDt);
  EXPECT_EQ(f->bannerLoadCount, 3);
  test::RunFor(engine, 14.4, kDt);
  EXPECT_TRUE(f->IsInvoking("LoadBannerAd"));
  test::RunFor(engine, 0.4, kDt);
  EXPECT_FALSE(f->IsInvoking("LoadBannerAd"));
  EXPECT_EQ(f->bannerLoadCount, 3);
  // The network came up too late: banners stay off for the run.
  ASSERT_TRUE(RunUntil([&] { return AdmobAdsController::isAdmobInitialized == true; }));
  RunFor(2);
  EXPECT_EQ(admob->counters().bannerRequests, 0);
  EXPECT_TRUE(Admob().banners().empty());
}

TEST_F(FacadeTest, LastBannerRetryRequestsTheBannerWhenTheNetworkIsReadyByThen) {
  Configure([](SimulatedAdmob::Config& c, SimulatedMax::Config&) { c.initLatency = 29.0; });
  LoadPastConsent();
  f->LoadBannerAd();
  test::RunFor(engine, 29.5, kDt);
  ASSERT_EQ(AdmobAdsController::isAdmobInitialized, std::optional<bool>(true));
  EXPECT_EQ(admob->counters().bannerRequests, 0);
  test::RunFor(engine, 0.7, kDt);
  EXPECT_EQ(admob->counters().bannerRequests, 2);
  EXPECT_FALSE(f->IsInvoking("LoadBannerAd"));
}

TEST_F(FacadeTest, BannerCallsGoToTheBannerNetwork) {
  Json fields = AllAdsOn();
  fields["showAppOpenAdsFlag"] = false;
  fields["doShowMediatedBanner"] = true;
  Start(fields);
  auto shown = [](const std::vector<ShownBanner>& banners) {
    int n = 0;
    for (const ShownBanner& b : banners) n += b.visible && b.loaded;
    return n;
  };
  ASSERT_TRUE(RunUntil([&] { return shown(Max().banners()) == 2; }));
  EXPECT_TRUE(Admob().banners().empty());
  f->HideBannerAd();
  EXPECT_EQ(shown(Max().banners()), 0);
  f->ShowBannerAd();
  EXPECT_EQ(shown(Max().banners()), 2);
  f->DestroyBannerAd();
  EXPECT_TRUE(Max().banners().empty());

  f->showBannerAdsFlag = false;
  f->doShowMediatedBanner = false;
  f->ShowBannerAd();  // no flag, no call
  EXPECT_TRUE(Admob().banners().empty());
  admob->RequestBannerAd();
  ASSERT_TRUE(RunUntil([&] { return shown(Admob().banners()) == 2; }));
  f->HideBannerAd();  // hide needs no flag
  EXPECT_EQ(shown(Admob().banners()), 0);
}

TEST_F(FacadeTest, CanvasesAreMadeOnceSurviveAndTheBarsFollowTheBanners) {
  Load();
  ASSERT_TRUE(StartNetworks());
  // The first banner view alone (a show with no views makes the first one only).
  admob->ShowBannerAd();
  Frame();  // the backdrop lays out its bars when it starts
  GameObject* canvas = f->canvasBlackBarInstantiateObject.Get();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(engine.IsMarkedDontDestroyOnLoad(canvas));
  auto* bars = canvas->GetComponent<BannerBlackBarCanvasController>();
  ASSERT_TRUE(bars && bars->rightImage && bars->leftImage);
  EXPECT_TRUE(bars->rightImage->gameObject().activeSelf());
  EXPECT_FALSE(bars->leftImage->gameObject().activeSelf());
  RectTransform* right = bars->rightImage->rectTransform();
  EXPECT_EQ(right->anchorMin, (Vector2{1.0f, 1.0f}));
  const float height = admob->BannerViewHeightPixels(0).value_or(0.0f);
  EXPECT_GT(height, 0.0f);
  EXPECT_EQ(right->sizeDelta, (Vector2{925.0f, height + 5.0f}));

  f->HideBlackBarBannerCanvas();
  EXPECT_FALSE(canvas->activeSelf());
  f->ShowBlackBarBannerCanvas();
  EXPECT_EQ(f->canvasBlackBarInstantiateObject.Get(), canvas);
  EXPECT_TRUE(canvas->activeSelf());

  f->ShowBlackAppOpenCanvas();
  ASSERT_TRUE(f->canvasBlackAppOpenInstantiateObject);
  f->HideBlackAppOpenCanvas();
  EXPECT_FALSE(f->canvasBlackAppOpenInstantiateObject->activeSelf());
  f->DestroyBlackAppOpenCanvas();
  Frame();
  EXPECT_FALSE(f->canvasBlackAppOpenInstantiateObject);
}

TEST_F(FacadeTest, AdCallerHandsOverTheRewardIdAndTheRewardPaysByIt) {
  ShowAdsController::isFirstAppOpenAdShown = true;
  Json fields = AllAdsOn();
  fields["showBannerAdsFlag"] = false;
  Start(fields);
  ASSERT_TRUE(WaitFor("interstitial", "rewarded"));
  RunFor(0.5);
  GameObject* panel = engine.CreateGameObject("Dialog");
  auto* caller = panel->AddComponent<AdCaller>();  // enabled: asks for an AdMob-first interstitial
  EXPECT_EQ(Showing(Admob()), "interstitial");
  CloseAds();

  auto* holder = Data_Container::Instance();
  ASSERT_NE(holder, nullptr);
  struct Case {
    int32_t id;
    int32_t paid;
  };
  caller->doForceToPlayAdmobAd = false;  // MAX's rewarded ads
  for (const Case& c : {Case{999, 1000}, Case{9999, 1000}, Case{0, 0}, Case{7, 0}}) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(WaitFor("", "rewarded"));
    f->lastTimeRewardedInterstitialAdCalled = -30.0f;
    caller->currentRewardedAdId = c.id;
    const int32_t before = holder->Coins();
    caller->ShowRewardedAd();
    EXPECT_EQ(Data_Container::currentRewardedAdId, c.id);
    ASSERT_EQ(Showing(Max()), "rewarded");
    RunFor(0.7);  // watched past its reward
    EXPECT_EQ(holder->Coins() - before, c.paid);
    CloseAds();
  }
}

}  // namespace
}  // namespace tw
