#include "ads/ApplovinAdsController.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/ui/Text.h"
#include "tests/ads/AdNetworkScene.h"
#include "util/TarnisMainThreadDispatcher.h"

namespace tw {
namespace {

// Interstitials and rewarded ads only: no first app-open ad in the way, no banner impressions.
Json FullScreenOnly() {
  Json fields = test::AdNetworkScene::AllAdsOn();
  fields["showAppOpenAdsFlag"] = false;
  fields["showBannerAdsFlag"] = false;
  return fields;
}

class ApplovinAdsControllerTest : public ::testing::Test, public test::AdNetworkScene {
 protected:
  bool MaxReady(const std::string& format) {
    if (format == "interstitial") return Max().IsInterstitialReady(max->InterstitialAdUnitId);
    if (format == "rewarded") return Max().IsRewardedAdReady(max->RewardedAdUnitId);
    return Max().IsAppOpenAdReady(max->AppOpenAdUnitId);
  }
};

TEST_F(ApplovinAdsControllerTest, ARewardedAdThroughTheFacadeLoadsShowsPaysAndReportsWithItsWorkOnTheMainThread) {
  Load(FullScreenOnly());
  ASSERT_TRUE(StartNetworks());
  OpenGate();
  EXPECT_TRUE(max->isLocallyInitializedFlag);
  EXPECT_TRUE(max->isRewardedInProgress);
  // What the SDK raises on its own thread reaches the adapter only through the dispatcher: when
  // this listener (connected after the adapter's) runs, the adapter's work is queued, not done.
  std::thread::id loadedOn;
  bool flagTouchedOffTheMainThread = true;
  size_t queuedWhenRaised = 0;
  ScopedConnection probe = Max().rewarded.onAdLoaded.Connect([&](const std::string&, const MaxSdkAdInfo&) {
    loadedOn = std::this_thread::get_id();
    flagTouchedOffTheMainThread = !max->isRewardedInProgress;
    queuedWhenRaised = TarnisMainThreadDispatcher::Pending();
  });
  ASSERT_TRUE(RunUntil([&] { return MaxReady("rewarded"); }));
  Frame();
  EXPECT_NE(loadedOn, std::this_thread::get_id());
  EXPECT_FALSE(flagTouchedOffTheMainThread);
  EXPECT_GE(queuedWhenRaised, 1u);
  EXPECT_FALSE(max->isRewardedInProgress);

  Mark();
  const int32_t coins = Coins();
  ASSERT_TRUE(f->ShowRewardedAd(false));
  EXPECT_EQ(Showing(Max()), "rewarded");
  RunFor(0.4);
  EXPECT_EQ(Coins(), coins);  // not watched long enough yet
  RunFor(0.2);
  EXPECT_EQ(Coins() - coins, 1000);
  EXPECT_EQ(Time::TimeScale(), 1.0f);  // rewarded ads leave the game's clock alone
  ASSERT_TRUE(Max().CloseShownAd());
  ASSERT_TRUE(RunUntil([&] { return Showing(Max()).empty() && MaxReady("rewarded"); }));

  EXPECT_EQ(Count("mediated_rewarded"), 1);
  EXPECT_EQ(Count("mediated_rewarded", "GameAnalytics"), 1);
  std::vector<AnalyticsEvent> paid;
  for (const AnalyticsEvent& e : Events()) {
    if (e.name == "ad_impression") paid.push_back(e);
  }
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].params["ad_platform"], "max");
  EXPECT_EQ(paid[0].params["ad_format"], "REWARDED");
  EXPECT_EQ(paid[0].params["ad_unit_name"], "max-rewarded");
  EXPECT_EQ(paid[0].params["currency"], "USD");
  EXPECT_EQ(paid[0].params["value"], "0.012");  // the server's usual rewarded revenue, 12000 micro-units
}

TEST_F(ApplovinAdsControllerTest, ARewardedAdThatFailsToShowTellsThePlayerNoRewardWasPaid) {
  Load(FullScreenOnly());
  ASSERT_TRUE(StartNetworks());
  OpenGate();
  ASSERT_TRUE(RunUntil([&] { return MaxReady("rewarded") && MaxReady("interstitial"); }));
  // An interstitial is up when the rewarded ad is asked for: the SDK refuses to show it.
  max->ShowInterstitialAd();
  RunFor(0.1);
  ASSERT_EQ(Showing(Max()), "interstitial");
  const int32_t coins = Coins();
  max->ShowRewardedAd();
  RunFor(0.1);
  ASSERT_TRUE(f->adNotAvailableCanvasInstance && f->adNotAvailableCanvasInstance->activeInHierarchy());
  std::string shown;
  for (const Text* text : f->adNotAvailableCanvasInstance->GetComponentsInChildren<Text>()) shown += text->text + " ";
  EXPECT_NE(shown.find("No reward"), std::string::npos) << shown;
  EXPECT_EQ(Coins(), coins);
}

TEST_F(ApplovinAdsControllerTest, LoadFailuresBackOffInterstitialsSettleAtSixtyFourSecondsAndRecover) {
  // The mended reading: after the fifth interstitial failure in a row the loads go on every 64 s.
  Serve("max", "interstitial", Failing(503));
  Serve("max", "rewarded", Failing(503));
  Load(FullScreenOnly());
  ASSERT_TRUE(StartNetworks());
  OpenGate();
  // From each failure (when the adapter hears of it) to the load it schedules, in game time.
  struct Retries {
    int failures = 0, loads = 1;
    float failedAt = 0.0f;
    std::vector<float> delays;
    void Follow(int failuresNow, int loadsNow, float now) {
      if (failuresNow > failures) failedAt = now;
      if (loadsNow > loads) delays.push_back(now - failedAt);
      failures = failuresNow;
      loads = loadsNow;
    }
  } interstitial, rewarded;
  const double dt = 0.1;
  while (rewarded.delays.size() < 8 && GameTime() < 400.0f) {
    Frame(dt);
    interstitial.Follow(max->interstitialRetryAttempt, max->counters().interstitialLoads, GameTime());
    rewarded.Follow(max->rewardedRetryAttempt, max->counters().rewardedLoads, GameTime());
  }
  const std::vector<float> expectedInterstitial{2, 4, 8, 16, 64, 64, 64};
  const std::vector<float> expectedRewarded{2, 4, 8, 16, 32, 64, 64, 64};
  ASSERT_GE(interstitial.delays.size(), expectedInterstitial.size());
  ASSERT_EQ(rewarded.delays.size(), expectedRewarded.size());
  // A delayed call runs in the first frame at or after its time.
  for (size_t i = 0; i < expectedInterstitial.size(); ++i)
    EXPECT_NEAR(interstitial.delays[i], expectedInterstitial[i] + 0.05f, 0.06f) << "interstitial retry " << i + 1;
  for (size_t i = 0; i < expectedRewarded.size(); ++i)
    EXPECT_NEAR(rewarded.delays[i], expectedRewarded[i] + 0.05f, 0.06f) << "rewarded retry " << i + 1;
  EXPECT_GE(max->interstitialRetryAttempt, 7);
  EXPECT_FALSE(max->isInterstitialInProgress);

  // The outage ends: the next 64 s retry loads, and the count of failures starts over.
  Server().ClearFormatSettings();
  for (int i = 0; i < 3000 && !MaxReady("interstitial"); ++i) Frame(dt);
  EXPECT_TRUE(MaxReady("interstitial"));
  EXPECT_EQ(max->interstitialRetryAttempt, 0);
}

TEST_F(ApplovinAdsControllerTest, AnInterstitialCountedAsRewardedPaysOnItsRevenueReportOnceAndAPlainOneNever) {
  Load(FullScreenOnly());
  ASSERT_TRUE(StartNetworks());
  RunFor(0.5);
  // A request before the gate: the first availability check registers the callbacks and loads.
  f->ShowInterstitialAd(false, true);
  EXPECT_TRUE(max->interstitialInitializedLocally);
  EXPECT_EQ(max->counters().interstitialLoads, 1);
  OpenGate();  // InitializeAllAds registers nothing a second time
  EXPECT_EQ(max->counters().interstitialLoads, 1);
  ASSERT_TRUE(RunUntil([&] { return MaxReady("interstitial"); }));

  Mark();
  const int32_t coins = Coins();
  f->lastTimeRewardedInterstitialAdCalled = -30.0f;
  f->ShowInterstitialAd(false, true);
  ASSERT_EQ(Showing(Max()), "interstitial");
  RunFrames(3);
  // Paid with the revenue report, while the ad is still up; one report, one reward.
  EXPECT_EQ(Coins() - coins, 1000);
  EXPECT_EQ(Count("ad_impression"), 1);
  EXPECT_EQ(Count("mediated_interstitial_adrewarded"), 1);
  EXPECT_EQ(Time::TimeScale(), 0.0f);  // a MAX interstitial stops the game's clock
  ASSERT_TRUE(Max().CloseShownAd());
  ASSERT_TRUE(RunUntil([&] { return Showing(Max()).empty() && MaxReady("interstitial"); }));
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Coins() - coins, 1000);

  Mark();
  f->lastTimeInterstitialAdCalled = -30.0f;
  f->ShowInterstitialAd(false, false);
  ASSERT_EQ(Showing(Max()), "interstitial");
  RunFrames(3);
  EXPECT_EQ(Count("ad_impression"), 1);
  EXPECT_EQ(Count("mediated_interstitial"), 1);
  EXPECT_EQ(Coins() - coins, 1000);
}

TEST_F(ApplovinAdsControllerTest, NothingLoadsBeforeTheSdkIsUpOrWhileOffline) {
  Load(FullScreenOnly());
  EXPECT_FALSE(max->IsInterstitialAdAvailable());
  EXPECT_FALSE(max->IsRewardedAdAvailable());
  EXPECT_EQ(max->counters().interstitialLoads + max->counters().rewardedLoads, 0);
  ASSERT_TRUE(StartNetworks());
  SetOnline(false);
  EXPECT_FALSE(max->IsInterstitialAdAvailable());
  max->RequestBannerAd();
  RunFor(0.5);
  EXPECT_EQ(max->counters().interstitialLoads, 0);
  EXPECT_TRUE(Max().banners().empty());
  EXPECT_EQ(Max().requestsSent(), 0u);
}

// Banners: where each layout puts them, and a hidden banner staying hidden through its refreshes.
TEST(ApplovinBannersTest, DualAndSingleLayoutsAndAHiddenBannerStaysHiddenUntilShown) {
  struct Case {
    int count;  // ShowAdsController::BannerCountType
    std::vector<std::string> positions;
    float alpha;
  };
  for (const Case& c : {Case{1, {"TopLeft", "TopRight"}, 0.0f}, Case{0, {"TopCenter"}, 1.0f}}) {
    SCOPED_TRACE(c.count == 1 ? "dual" : "single");
    test::AdNetworkScene scene;
    scene.Configure([](SimulatedAdmob::Config&, SimulatedMax::Config& m) { m.bannerRefreshSeconds = 1.0; });
    Json fields = test::AdNetworkScene::AllAdsOn();
    fields["showAppOpenAdsFlag"] = false;
    fields["doShowMediatedBanner"] = true;
    fields["bannerCountType"] = c.count;
    scene.Load(fields);
    scene.Mark();
    ASSERT_TRUE(scene.StartNetworks());
    scene.OpenGate();
    auto visible = [&] {
      int n = 0;
      for (const ShownBanner& b : scene.Max().banners()) n += b.visible && b.loaded;
      return n;
    };
    ASSERT_TRUE(scene.RunUntil([&] { return visible() == static_cast<int>(c.positions.size()); }));
    std::vector<std::string> positions;
    for (const ShownBanner& b : scene.Max().banners()) {
      positions.push_back(b.position);
      EXPECT_EQ(b.background[3], c.alpha);
      EXPECT_EQ(b.background[0] + b.background[1] + b.background[2], 0.0f);  // black
    }
    std::sort(positions.begin(), positions.end());
    EXPECT_EQ(positions, c.positions);
    EXPECT_GE(scene.Count("ad_banner_mediated_first"), 1);
    EXPECT_EQ(scene.Count("ad_banner_mediated_second") >= 1, c.count == 1);

    scene.f->HideBannerAd();
    const int loads = scene.Max().banners()[0].loads;
    // Two automatic refreshes come in meanwhile.
    ASSERT_TRUE(scene.RunUntil([&] { return scene.Max().banners()[0].loads >= loads + 2; }));
    scene.RunFrames(2);
    EXPECT_EQ(visible(), 0);
    scene.f->ShowBannerAd();
    EXPECT_EQ(visible(), static_cast<int>(c.positions.size()));
  }
}

// The first app-open ad of the process is this adapter's only with MAX first for app-open ads.
TEST(ApplovinAppOpenTest, TheFirstAppOpenAdShowsOnlyWithMediatedAppOpenSet) {
  for (bool mediated : {false, true}) {
    SCOPED_TRACE(mediated ? "MAX first" : "AdMob first");
    test::AdNetworkScene scene;
    scene.Serve("admob", "app_open", test::AdNetworkScene::Failing());
    Json fields = test::AdNetworkScene::AllAdsOn();
    fields["showBannerAdsFlag"] = false;
    fields["doShowMediatedAppOpen"] = mediated;
    scene.Load(fields);
    scene.Mark();
    ASSERT_TRUE(scene.StartNetworks());
    scene.OpenGate();
    ASSERT_TRUE(scene.RunUntil([&] { return scene.Max().IsAppOpenAdReady(scene.max->AppOpenAdUnitId); }));
    scene.RunFor(1.0);  // past the cover's half second
    EXPECT_EQ(ShowAdsController::isFirstAppOpenAdShown, mediated);
    EXPECT_EQ(scene.Showing(scene.Max()), mediated ? "app_open" : "");
    EXPECT_EQ(scene.Count("mediated_appopen"), mediated ? 1 : 0);
  }
}

// Load, show, reward, dismiss a thousand times: the SDK's thread and the main thread meet only in
// the dispatcher's queue (run under the thread sanitizer).
TEST_F(ApplovinAdsControllerTest, AThousandRewardedCyclesHandEveryEventToTheMainThread) {
  Configure([](SimulatedAdmob::Config&, SimulatedMax::Config& m) {
    m.rewardSeconds = 0.0;
    m.displaySeconds = 0.001;
  });
  Load(FullScreenOnly());
  ASSERT_TRUE(StartNetworks());
  OpenGate();
  Mark();
  const int32_t coins = Coins();
  constexpr int kCycles = 1000;
  // The first creative is drawn slowly under a sanitizer; the later ones come from the server's cache.
  ASSERT_TRUE(RunUntil([&] { return MaxReady("rewarded"); }));
  // Short sleeps keep the thousand cycles quick; the bound (10 s of them) only guards against a
  // hang, since a loaded machine under the thread sanitizer can take well over 3,000 frames.
  constexpr int kFrameBound = 50000;
  for (int i = 0; i < kCycles; ++i) {
    ASSERT_TRUE(RunUntil([&] { return MaxReady("rewarded"); }, kFrameBound, std::chrono::microseconds(200)))
        << "cycle " << i;
    max->ShowRewardedAd();
    ASSERT_EQ(Showing(Max()), "rewarded") << "cycle " << i;
    ASSERT_TRUE(RunUntil([&] { return Showing(Max()).empty(); }, kFrameBound, std::chrono::microseconds(200)));
  }
  RunFrames(3);
  EXPECT_EQ(Coins() - coins, 1000 * kCycles);
  EXPECT_EQ(max->counters().rewards, kCycles);
  EXPECT_EQ(Count("mediated_rewarded"), kCycles);
  EXPECT_EQ(Count("ad_impression"), kCycles);
}

}  // namespace
}  // namespace tw
