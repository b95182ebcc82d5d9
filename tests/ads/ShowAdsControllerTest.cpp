#include "ads/ShowAdsController.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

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
#include "tests/ads/AdmobStandIn.h"
#include "tests/ads/MaxStandIn.h"
#include "tests/support/RunFor.h"

namespace tw {

TW_REGISTER_COMPONENT(AdmobStandIn);
TW_REGISTER_COMPONENT(MaxStandIn);

namespace {

constexpr double kDt = 1.0 / 60.0;

EngineOptions ContentOptions() {
  EngineOptions options;
  options.contentDir = TIDEWATER_CONTENT_DIR;
  return options;
}

// The facade with every switch on, both network stand-ins, a configuration downloader that does
// not run (its flag is set by the test) and the game's real canvas templates.
class FacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.settings().Set("server.selfHost", false);
    engine.settings().Set("net.reachable", true);
    Json facade = {{"type", "ShowAdsController"},
                   {"fields",
                    {{"showInterstitialAdsFlag", true},
                     {"showAppOpenAdsFlag", true},
                     {"showRewardedAdsFlag", true},
                     {"showBannerAdsFlag", true},
                     {"canvasBlackBarPrefab", "BannerBlackBarCanvas"},
                     {"canvasBlackAppOpenPrefab", "BlackAppOpenCanvas"},
                     {"adNotAvailableCanvasPrefab", "AdNotAvailablePanel"}}}};
    Json services = {
        {"name", "Services"},
        {"components", Json::array({facade, Json{{"type", "ShowAdsFlag_ServerDownload"}, {"enabled", false}},
                                    Json{{"type", "AdmobStandIn"}}, Json{{"type", "MaxStandIn"}},
                                    Json{{"type", "Data_Container"}}})}};
    ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Menu", Json{{"objects", Json::array({services})}}));
    f = ShowAdsController::Instance();
    admob = engine.FindObjectOfType<AdmobStandIn>();
    max = engine.FindObjectOfType<MaxStandIn>();
    ASSERT_TRUE(f && admob && max);
  }

  float Now() const { return static_cast<float>(Time::GameTime()); }
  void RunSeconds(double seconds) { test::RunFor(engine, seconds, kDt); }
  bool PanelShown() const {
    return f->adNotAvailableCanvasInstance && f->adNotAvailableCanvasInstance->activeInHierarchy();
  }
  void SetOnline(bool online) { engine.GetService<WebService>().reachability().SetOverride(online); }
  void OpenGate() {
    ShowAdsFlag_ServerDownload::Instance()->dataDownloadedFromServerFlag = true;
    f->InitialAdsCallForAllNetworks();
    ASSERT_TRUE(f->isInitialAdsCallForAllNetworksAlreadyCalled);
  }

  Engine engine{ContentOptions()};
  ShowAdsController* f = nullptr;
  AdmobStandIn* admob = nullptr;
  MaxStandIn* max = nullptr;
};

TEST_F(FacadeTest, PlainInterstitialKeepsItsGapsAndNeverOpensThePanel) {
  RunSeconds(1);
  admob->interstitial = max->interstitial = true;
  struct Case {
    float sinceInterstitial, sinceAppOpen;
    bool shown;
  };
  for (const Case& c :
       {Case{5.0f, 60.0f, false}, Case{10.01f, 60.0f, true}, Case{60.0f, 8.0f, false}, Case{60.0f, 10.01f, true}}) {
    SCOPED_TRACE(testing::Message() << c.sinceInterstitial << " / " << c.sinceAppOpen);
    f->lastTimeInterstitialAdCalled = Now() - c.sinceInterstitial;
    f->lastTimeAppOpenAdCalled = Now() - c.sinceAppOpen;
    max->calls.clear();
    f->ShowInterstitialAd(false, false);
    EXPECT_EQ(max->Count("ShowInterstitialAd"), c.shown ? 1 : 0);
  }
  EXPECT_FALSE(PanelShown());
  // The shown ad stamped its time, so an immediate second request is refused.
  max->calls.clear();
  f->ShowInterstitialAd(false, false);
  EXPECT_EQ(max->Count("ShowInterstitialAd"), 0);

  // Network order: MAX first unless AdMob is forced, each falling back to the other.
  struct Order {
    bool force, admobReady, maxReady;
    int admobShows, maxShows;
  };
  for (const Order& o : {Order{false, true, true, 0, 1}, Order{true, true, true, 1, 0}, Order{false, true, false, 1, 0},
                         Order{true, false, true, 0, 1}, Order{true, false, false, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "force " << o.force << " admob " << o.admobReady << " max " << o.maxReady);
    f->lastTimeInterstitialAdCalled = f->lastTimeAppOpenAdCalled = -30.0f;
    admob->calls.clear();
    max->calls.clear();
    admob->interstitial = o.admobReady;
    max->interstitial = o.maxReady;
    f->ShowInterstitialAd(o.force, false);
    EXPECT_EQ(admob->Count("ShowInterstitialAd"), o.admobShows);
    EXPECT_EQ(max->Count("ShowInterstitialAd"), o.maxShows);
    EXPECT_FALSE(f->isCurrentCallIsRewardedCall);
  }
  EXPECT_FALSE(PanelShown());

  f->showInterstitialAdsFlag = false;
  f->lastTimeInterstitialAdCalled = -30.0f;
  max->interstitial = true;
  max->calls.clear();
  f->ShowInterstitialAd(false, false);
  EXPECT_TRUE(max->calls.empty());
}

TEST_F(FacadeTest, RewardedRequestsRefuseTooSoonAndAtTimeZero) {
  max->rewarded = max->interstitial = true;
  // Game time 0 with no earlier rewarded ad: 0 is not greater than -30 + 30.
  EXPECT_EQ(Now(), 0.0f);
  EXPECT_FALSE(f->ShowRewardedAd(false));
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(max->Count("ShowRewardedAd"), 0);

  RunSeconds(3);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(f->ShowRewardedAd(false));
  EXPECT_EQ(max->Count("ShowRewardedAd"), 1);
  EXPECT_TRUE(f->isCurrentCallIsRewardedCall);

  // 20 s after that ad (delay 30): the rewarded call shows the panel, the interstitial counted as
  // rewarded stays silent.
  f->lastTimeRewardedInterstitialAdCalled = Now() - 20.0f;
  EXPECT_FALSE(f->ShowRewardedAd(false));
  EXPECT_TRUE(PanelShown());
  RunSeconds(2.5);
  ASSERT_FALSE(PanelShown());
  max->calls.clear();
  f->ShowInterstitialAd(false, true);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(max->calls.empty());

  // With the gap over, the counted interstitial is shown as a rewarded call.
  f->lastTimeRewardedInterstitialAdCalled = Now() - 31.0f;
  f->ShowInterstitialAd(true, true);
  EXPECT_EQ(max->Count("ShowInterstitialAd"), 1);
  EXPECT_TRUE(f->isCurrentCallIsRewardedCall);
}

TEST_F(FacadeTest, RewardedNetworkOrderAndThePanelCases) {
  RunSeconds(1);
  // Only MAX has a rewarded ad: forcing AdMob falls back to it and reports success.
  max->rewarded = true;
  EXPECT_TRUE(f->ShowRewardedAd(true));
  EXPECT_EQ(admob->Count("IsRewardedInterstitialAdAvailable"), 1);
  EXPECT_EQ(max->Count("ShowRewardedAd"), 1);

  f->lastTimeRewardedInterstitialAdCalled = -30.0f;
  admob->rewarded = true;
  EXPECT_TRUE(f->ShowRewardedAd(false));
  EXPECT_EQ(max->Count("ShowRewardedAd"), 2);
  EXPECT_EQ(admob->Count("ShowRewardedInterstitialAd"), 0);

  struct Case {
    const char* what;
    bool online, flag, admobReady, maxReady;
  };
  for (const Case& c : {Case{"offline", false, true, true, true}, Case{"switched off", true, false, true, true},
                        Case{"nothing ready", true, true, false, false}}) {
    SCOPED_TRACE(c.what);
    f->HideRewardedAdNotAvailablePanel();
    f->lastTimeRewardedInterstitialAdCalled = -30.0f;
    SetOnline(c.online);
    f->showRewardedAdsFlag = c.flag;
    admob->rewarded = admob->interstitial = c.admobReady;
    max->rewarded = max->interstitial = c.maxReady;
    EXPECT_FALSE(f->ShowRewardedAd(false));
    EXPECT_TRUE(PanelShown());
    f->HideRewardedAdNotAvailablePanel();
    f->ShowInterstitialAd(false, true);
    EXPECT_TRUE(PanelShown());
  }
}

TEST_F(FacadeTest, NotAvailablePanelIsRealAndHidesTwoSecondsAfterTheFirstRequest) {
  RunSeconds(1);
  f->ShowRewardedAdNotAvailablePanel();
  ASSERT_TRUE(PanelShown());
  const Text* message = f->adNotAvailableCanvasInstance->GetComponentInChildren<Text>();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text, "No video available right now");
  EXPECT_TRUE(engine.IsMarkedDontDestroyOnLoad(f->adNotAvailableCanvasInstance.Get()));
  GameObject* first = f->adNotAvailableCanvasInstance.Get();

  RunSeconds(1);
  f->ShowRewardedAdNotAvailablePanel();
  RunSeconds(0.9);
  EXPECT_TRUE(PanelShown());
  RunSeconds(0.2);
  EXPECT_FALSE(PanelShown());
  f->ShowRewardedAdNotAvailablePanel();
  EXPECT_EQ(f->adNotAvailableCanvasInstance.Get(), first);

  // While the game is paused delayed calls stand still; the panel still goes after 2 s.
  RunSeconds(3);
  engine.time().timeScale = 0.0f;
  engine.Frame(kDt);
  f->ShowRewardedAdNotAvailablePanel();
  RunSeconds(2.2);
  EXPECT_FALSE(PanelShown());
}

TEST_F(FacadeTest, ReadinessGatePassesOnTheLastOfThreeCallsAndOnlyOnce) {
  admob->initialized = false;
  max->initialized = false;
  admob->initialized = true;
  f->InitialAdsCallForAllNetworks();  // AdMob ready
  max->initialized = true;
  f->InitialAdsCallForAllNetworks();  // MAX ready
  EXPECT_FALSE(f->isInitialAdsCallForAllNetworksAlreadyCalled);
  EXPECT_TRUE(admob->calls.empty());
  EXPECT_TRUE(max->calls.empty());
  EXPECT_FALSE(admob->listener);

  OpenGate();  // the configuration arrives
  EXPECT_EQ(admob->Count("RequestBannerAd"), 1);
  EXPECT_EQ(admob->Count("LoadAppOpenAd"), 1);
  EXPECT_EQ(max->Count("LoadAppOpenAd"), 1);
  EXPECT_EQ(admob->Count("IsInterstitialAdAvailable"), 1);
  EXPECT_EQ(admob->Count("IsRewardedInterstitialAdAvailable"), 1);
  EXPECT_EQ(max->Count("IsRewardedAdAvailable"), 1);
  EXPECT_EQ(max->Count("InitializeAllAds"), 1);
  EXPECT_TRUE(admob->listener);

  const size_t admobCalls = admob->calls.size(), maxCalls = max->calls.size();
  f->InitialAdsCallForAllNetworks();
  EXPECT_EQ(admob->calls.size(), admobCalls);
  EXPECT_EQ(max->calls.size(), maxCalls);
}

TEST_F(FacadeTest, AppOpenOnForegroundKeepsFiveSecondsFromEveryAd) {
  OpenGate();
  RunSeconds(1);
  admob->appOpen = max->appOpen = true;
  struct Case {
    float sinceInterstitial;
    bool shown;
  };
  for (const Case& c : {Case{4.0f, false}, Case{5.0f, true}}) {
    SCOPED_TRACE(c.sinceInterstitial);
    f->lastTimeAppOpenAdCalled = f->lastTimeRewardedInterstitialAdCalled = -30.0f;
    f->lastTimeInterstitialAdCalled = Now() - c.sinceInterstitial;
    admob->calls.clear();
    admob->listener(AdmobAdsNetwork::AppState::Foreground);
    EXPECT_EQ(admob->Count("ShowAppOpenAd"), c.shown ? 1 : 0);
  }
  // Background reports and a cleared interstitial switch show nothing.
  f->lastTimeAppOpenAdCalled = f->lastTimeInterstitialAdCalled = -30.0f;
  admob->calls.clear();
  admob->listener(AdmobAdsNetwork::AppState::Background);
  f->showInterstitialAdsFlag = false;
  f->ShowAppOpenAd();
  EXPECT_EQ(admob->Count("ShowAppOpenAd"), 0);
  EXPECT_EQ(max->Count("ShowAdIfReady"), 0);

  // Mediated app-open tries MAX first; an AdMob app-open shortens a loading screen to 1 s.
  f->showInterstitialAdsFlag = true;
  f->doShowMediatedAppOpen = true;
  f->ShowAppOpenAd();
  EXPECT_EQ(max->Count("ShowAdIfReady"), 1);
  EXPECT_EQ(admob->Count("ShowAppOpenAd"), 0);

  GameObject* loaderObject = engine.CreateGameObject("Loader");
  auto* loader = loaderObject->AddComponent<SceneLoader>();
  f->lastTimeAppOpenAdCalled = -30.0f;
  max->appOpen = false;
  f->ShowAppOpenAd();
  EXPECT_EQ(admob->Count("ShowAppOpenAd"), 1);
  EXPECT_FLOAT_EQ(loader->waitTimeToLoad, 1.0f);
}

TEST_F(FacadeTest, ResumeWithTheSwitchClearedKeepsThePausedState) {
  RunSeconds(1);
  max->appOpen = true;
  f->doShowAppOpenAfterAd = false;
  engine.SetApplicationPaused(true);
  engine.Frame(kDt);
  ASSERT_TRUE(f->isApplicationPaused);
  engine.SetApplicationPaused(false);
  engine.Frame(kDt);
  EXPECT_TRUE(f->isApplicationPaused);
  EXPECT_EQ(max->Count("ShowAdIfReady"), 0);

  // The next running report checks again, now with the switch set.
  f->doShowAppOpenAfterAd = true;
  f->OnApplicationPause(false);
  EXPECT_FALSE(f->isApplicationPaused);
  EXPECT_EQ(max->Count("ShowAdIfReady"), 1);
  EXPECT_EQ(admob->Count("IsAppOpenReadyToShow"), 0);
}

TEST_F(FacadeTest, BannerRetriesAfterFiveTenAndFifteenSecondsThenStops) {
  admob->initialized = false;
  f->LoadBannerAd();
  EXPECT_EQ(f->bannerLoadCount, 1);
  // Retries at 5, 15 (5 + 10) and 30 (15 + 15) s of game time.
  RunSeconds(4.9);
  EXPECT_EQ(f->bannerLoadCount, 1);
  RunSeconds(0.2);
  EXPECT_EQ(f->bannerLoadCount, 2);
  RunSeconds(9.8);
  EXPECT_EQ(f->bannerLoadCount, 2);
  RunSeconds(0.4);
  EXPECT_EQ(f->bannerLoadCount, 3);
  RunSeconds(14.5);
  EXPECT_TRUE(f->IsInvoking("LoadBannerAd"));
  RunSeconds(0.4);
  EXPECT_FALSE(f->IsInvoking("LoadBannerAd"));
  EXPECT_EQ(f->bannerLoadCount, 3);
  // The network came up too late: banners stay off for the run.
  admob->initialized = true;
  RunSeconds(30);
  EXPECT_EQ(admob->Count("RequestBannerAd"), 0);
}

TEST_F(FacadeTest, LastBannerRetryRequestsTheBannerWhenTheNetworkIsReadyByThen) {
  admob->initialized = false;
  f->LoadBannerAd();
  RunSeconds(29.8);
  EXPECT_EQ(admob->Count("RequestBannerAd"), 0);
  admob->initialized = true;
  RunSeconds(0.4);
  EXPECT_EQ(admob->Count("RequestBannerAd"), 1);
  EXPECT_FALSE(f->IsInvoking("LoadBannerAd"));
}

TEST_F(FacadeTest, BannerCallsGoToTheBannerNetworkAndAdapterErrorsPassOn) {
  f->doShowMediatedBanner = true;
  f->ShowBannerAd();
  f->HideBannerAd();
  f->DestroyBannerAd();
  EXPECT_EQ(max->calls, (std::vector<std::string>{"ShowBannerAd", "HideBannerAd", "DestroyBannerAd"}));
  EXPECT_TRUE(admob->calls.empty());

  max->bannerThrows = true;
  EXPECT_THROW(f->ShowBannerAd(), std::runtime_error);
  f->showBannerAdsFlag = false;
  f->ShowBannerAd();  // no flag, no call
  f->doShowMediatedBanner = false;
  f->HideBannerAd();  // hide needs no flag
  EXPECT_EQ(admob->calls, (std::vector<std::string>{"HideBannerAd"}));
}

TEST_F(FacadeTest, CanvasesAreMadeOnceSurviveAndTheBarsFollowTheBanners) {
  admob->bannerHeights[0] = 50.0f;
  f->ShowBlackBarBannerCanvas();
  engine.Frame(kDt);  // the backdrop lays out its bars when it starts
  GameObject* canvas = f->canvasBlackBarInstantiateObject.Get();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(engine.IsMarkedDontDestroyOnLoad(canvas));
  auto* bars = canvas->GetComponent<BannerBlackBarCanvasController>();
  ASSERT_TRUE(bars && bars->rightImage && bars->leftImage);
  EXPECT_TRUE(bars->rightImage->gameObject().activeSelf());
  EXPECT_FALSE(bars->leftImage->gameObject().activeSelf());
  RectTransform* right = bars->rightImage->rectTransform();
  EXPECT_EQ(right->anchorMin, (Vector2{1.0f, 1.0f}));
  EXPECT_EQ(right->sizeDelta, (Vector2{925.0f, 55.0f}));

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
  engine.Frame(kDt);
  EXPECT_FALSE(f->canvasBlackAppOpenInstantiateObject);
}

TEST_F(FacadeTest, AdCallerHandsOverTheRewardIdAndTheRewardPaysByIt) {
  RunSeconds(1);
  admob->interstitial = true;
  GameObject* panel = engine.CreateGameObject("Dialog");
  auto* caller = panel->AddComponent<AdCaller>();  // enabled: asks for an AdMob-first interstitial
  EXPECT_EQ(admob->Count("ShowInterstitialAd"), 1);

  auto* holder = Data_Container::Instance();
  ASSERT_NE(holder, nullptr);
  struct Case {
    int32_t id;
    int32_t paid;
  };
  max->rewarded = true;
  for (const Case& c : {Case{999, 1000}, Case{9999, 1000}, Case{0, 0}, Case{7, 0}}) {
    SCOPED_TRACE(c.id);
    f->lastTimeRewardedInterstitialAdCalled = -30.0f;
    caller->currentRewardedAdId = c.id;
    caller->ShowRewardedAd();
    EXPECT_EQ(Data_Container::currentRewardedAdId, c.id);
    const int32_t before = holder->Coins();
    holder->RewardedAdWatched();  // what the adapter does when the ad pays
    EXPECT_EQ(holder->Coins() - before, c.paid);
  }
}

}  // namespace
}  // namespace tw
