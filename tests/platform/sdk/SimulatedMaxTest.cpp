/*
 * Runs the simulated MAX SDK against the loopback ad server: rewarded, interstitial, app open and
 * banner ads, error codes, the mediation debugger and the masking of the key. Ads are addressed by
 * unit id, with no ad objects, and results arrive through one set of events per format, so tests
 * connect handlers first and then load or show. Those events run on the SDK's thread while the
 * main thread is inside a frame, which is why handlers can write plain locals that the test reads
 * between frames. Most tests must initialise before they load.
 */
#include "platform/sdk/max/SimulatedMax.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/log/Log.h"
#include "platform/sdk/AdSdks.h"
#include "tests/platform/sdk/AdSdkTestEngine.h"

namespace tw {
namespace {

constexpr const char* kKey = "tidewater-test-max-key-0123456789abcdefghijklmnopqrstuvwxyz-0123456789abcdefghijkl";
constexpr const char* kRewarded = "max-rewarded-0123456789";
constexpr const char* kBanner = "max-banner-0123456789";

// Each test has its own engine and SDK, with short latencies. Rewards fall due at half the display
// time, so an ad left to run pays before it hides.
class SimulatedMaxTest : public ::testing::Test, public test::AdSdkTestEngine {
 protected:
  SimulatedMaxTest() {
    Configure([](SimulatedMax::Config& c) {
      c.initLatency = 0.1;
      c.loadLatency = 0.1;
      c.displaySeconds = 1.0;
      c.rewardSeconds = 0.5;
    });
  }

  MaxSdk& Sdk() { return AdSdks::Of(engine).max(); }
  SimulatedMax& Sim() { return *AdSdks::Of(engine).simulatedMax(); }
  template <class F>
  void Configure(F change) {
    // Starts from the current values, so a test that changes one setting keeps the rest of the
    // fixture's.
    SimulatedMax::Config c = Sim().config();
    change(c);
    Sim().SetConfig(c);
  }
  // The key has to be set before InitializeSdk, which otherwise logs an error and leaves the SDK
  // uninitialised. A failed ASSERT here leaves this helper only, and the calling test goes on.
  void Initialize() {
    Sdk().SetSdkKey(kKey);
    Sdk().InitializeSdk();
    ASSERT_TRUE(RunUntil([&] { return Sdk().IsInitialized(); }));
  }
};

// Follows one rewarded ad from load to hide and checks the order of events, their thread, the
// amounts paid and what the debugger reports afterwards.
TEST_F(SimulatedMaxTest, ARewardedAdLoadsShowsPaysAndHidesWithEveryEventOffTheMainThread) {
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  // Written on the SDK's thread while the main thread waits in its frame.
  auto record = [&](std::string event) {
    events.push_back(std::move(event));
    threads.push_back(std::this_thread::get_id());
  };
  MaxSdkConfiguration configuration;
  // Connected before Initialize, since the event would otherwise pass unseen.
  Sdk().onSdkInitialized.Connect([&](const MaxSdkConfiguration& c) {
    configuration = c;
    record("initialized");
  });
  // This reference has the type shared by the full-screen formats. The reward event belongs to the
  // rewarded type, so it is connected through Sdk().rewarded below.
  MaxFullScreenAdCallbacks& r = Sdk().rewarded;
  MaxSdkAdInfo paid;
  MaxReward reward;
  r.onAdLoaded.Connect([&](const std::string& unit, const MaxSdkAdInfo& info) {
    EXPECT_EQ(unit, kRewarded);
    EXPECT_EQ(info.adFormat, "REWARDED");
    record("loaded");
  });
  r.onAdDisplayed.Connect([&](const std::string&, const MaxSdkAdInfo&) { record("displayed"); });
  r.onAdRevenuePaid.Connect([&](const std::string&, const MaxSdkAdInfo& info) {
    paid = info;
    record("revenue");
  });
  Sdk().rewarded.onAdReceivedReward.Connect([&](const std::string&, const MaxReward& got, const MaxSdkAdInfo&) {
    reward = got;
    record("reward");
  });
  r.onAdHidden.Connect([&](const std::string&, const MaxSdkAdInfo&) { record("hidden"); });

  Initialize();
  EXPECT_TRUE(configuration.isSuccessfullyInitialized);
  Sdk().LoadRewardedAd(kRewarded);
  EXPECT_FALSE(Sdk().IsRewardedAdReady(kRewarded));
  ASSERT_TRUE(RunUntil([&] { return Sdk().IsRewardedAdReady(kRewarded); }));
  // Readiness is kept per format: the same id loaded as a rewarded ad is not ready as an
  // interstitial.
  EXPECT_FALSE(Sdk().IsInterstitialReady(kRewarded));

  Sdk().ShowRewardedAd(kRewarded, "store");
  // Show uses the ad up at once, before any frame has displayed it.
  EXPECT_FALSE(Sdk().IsRewardedAdReady(kRewarded));
  Frame();
  ASSERT_TRUE(Sim().shownAd());
  EXPECT_EQ(Sim().shownAd()->format, "rewarded");
  RunFor(1.0);

  // Revenue is reported as the ad appears, the reward after 0.5 s, and the hide once the display
  // time of 1.0 s is over.
  EXPECT_EQ(events, (std::vector<std::string>{"initialized", "loaded", "displayed", "revenue", "reward", "hidden"}));
  for (std::thread::id t : threads) {
    EXPECT_NE(t, std::this_thread::get_id());
    EXPECT_EQ(t, Sim().callbackThreadId());
  }
  // MAX gives revenue in whole currency units while the server counts in micros, hence the
  // division by a million.
  EXPECT_DOUBLE_EQ(paid.revenue, AdServer::DefaultRevenueMicros("rewarded") / 1e6);
  // The placement named in the call to show comes back with the revenue.
  EXPECT_EQ(paid.placement, "store");
  EXPECT_FALSE(paid.networkName.empty());
  EXPECT_EQ(reward.amount, 1);
  EXPECT_FALSE(Sim().shownAd());
  EXPECT_FALSE(Sdk().IsRewardedAdReady(kRewarded));

  const MaxMediationDebuggerReport report = Sdk().MediationDebugger();
  EXPECT_TRUE(report.initialized);
  EXPECT_EQ(report.sdkKey.find(kKey), std::string::npos);
  ASSERT_EQ(report.adUnits.size(), 1u);
  EXPECT_EQ(report.adUnits[0].format, "REWARDED");
  // Once shown, the unit goes back to Idle, while its fills and shows keep counting.
  EXPECT_EQ(report.adUnits[0].state, "Idle");
  EXPECT_EQ(report.adUnits[0].fills, 1);
  EXPECT_EQ(report.adUnits[0].shows, 1);
  // The test does not fix which network fills the request, so it adds up all of them and expects a
  // single fill.
  int fills = 0;
  for (const MaxMediatedNetworkInfo& n : report.networks) fills += n.fills;
  EXPECT_EQ(fills, 1);
}

TEST_F(SimulatedMaxTest, LoadFailuresCarryTheSdksErrorCodesAndReachTheDebugger) {
  std::vector<MaxErrorInfo> failures;
  Sdk().interstitial.onAdLoadFailed.Connect(
      [&](const std::string&, const MaxErrorInfo& error) { failures.push_back(error); });
  const std::string unit = "max-inter-0123456789";

  // Before initialisation a load fails at once and asks nothing of the server.
  Sdk().LoadInterstitial(unit);
  ASSERT_TRUE(RunUntil([&] { return failures.size() == 1; }));
  EXPECT_EQ(failures[0].code, MaxErrorCode::Unspecified);
  EXPECT_EQ(Server().RequestCount(), 0);
  Initialize();

  AdServerSettings noFill, empty, invalid, broken;
  noFill.failureStatus = 204;
  empty.fillRate = 0.0;
  invalid.failureStatus = 404;
  broken.failureStatus = 500;
  // `requests` is 0 where the SDK gives up before it asks the server.
  struct Case {
    const char* name;
    AdServerSettings server;
    bool online;
    MaxErrorCode code;
    int requests;
  };
  // Here 404 is the status that maps to InvalidAdUnitId. The offline row leaves the server
  // healthy, so the lost connection alone causes its failure.
  const Case cases[] = {
      {"no fill answer", noFill, true, MaxErrorCode::NoFill, 1},
      {"fill rate 0", empty, true, MaxErrorCode::NoFill, 1},
      {"invalid request", invalid, true, MaxErrorCode::InvalidAdUnitId, 1},
      {"server error", broken, true, MaxErrorCode::AdLoadFailed, 1},
      {"offline", {}, false, MaxErrorCode::NoNetwork, 0},
  };
  LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the interstitial format is changed, so the rewarded load at the end is not affected by
    // these rows.
    Server().SetFormatSettings("interstitial", c.server);
    SetOnline(c.online);
    const size_t before = failures.size();
    const int64_t requests = Server().RequestCount();
    Sdk().LoadInterstitial(unit);
    // Waits for exactly one more failure, so back() below belongs to this row.
    ASSERT_TRUE(RunUntil([&] { return failures.size() == before + 1; }));
    EXPECT_EQ(failures.back().code, c.code) << MaxErrorCodeName(failures.back().code);
    EXPECT_EQ(Server().RequestCount() - requests, c.requests);
    const MaxMediationDebuggerReport report = Sdk().MediationDebugger();
    // Repeated loads of the same unit update one entry; they do not add new ones.
    ASSERT_EQ(report.adUnits.size(), 1u);
    EXPECT_EQ(report.adUnits[0].state, "Failed");
    ASSERT_TRUE(report.adUnits[0].lastError);
    EXPECT_EQ(report.adUnits[0].lastError->code, c.code);
  }
  for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find(unit), std::string::npos) << line.text;

  // The other formats were never touched by the interstitial's settings.
  SetOnline(true);
  Sdk().LoadRewardedAd(kRewarded);
  EXPECT_TRUE(RunUntil([&] { return Sdk().IsRewardedAdReady(kRewarded); }));
}

TEST_F(SimulatedMaxTest, BannersRefreshAutomaticallyAndAHiddenBannerStaysHidden) {
  Configure([](SimulatedMax::Config& c) { c.bannerRefreshSeconds = 1.0; });
  int loaded = 0, revenue = 0;
  Sdk().banner.onAdLoaded.Connect([&](const std::string&, const MaxSdkAdInfo&) { ++loaded; });
  Sdk().banner.onAdRevenuePaid.Connect([&](const std::string&, const MaxSdkAdInfo&) { ++revenue; });
  Initialize();

  // Creating the banner also starts its first load, so no load call follows.
  Sdk().CreateBanner(kBanner, MaxBannerPosition::TopCenter);
  Sdk().SetBannerBackgroundColor(kBanner, MaxColor{0, 0, 0, 1});
  ASSERT_TRUE(RunUntil([&] { return loaded == 1; }));
  ASSERT_EQ(Sim().banners().size(), 1u);
  EXPECT_FALSE(Sim().banners()[0].visible);  // created hidden: no impression yet
  // The fourth component is alpha, set to 1 by the call above.
  EXPECT_EQ(Sim().banners()[0].background[3], 1.0f);
  EXPECT_EQ(revenue, 0);
  Sdk().ShowBanner(kBanner);
  Frame();
  // Revenue for the creative that came in while hidden is reported only once the banner is on
  // show.
  EXPECT_EQ(revenue, 1);

  Sdk().HideBanner(kBanner);
  // The refresh goes on while the banner is hidden, but the new creative earns nothing.
  ASSERT_TRUE(RunUntil([&] { return loaded == 2; }));
  EXPECT_FALSE(Sim().banners()[0].visible);
  EXPECT_EQ(revenue, 1);

  Sdk().StopBannerAutoRefresh(kBanner);
  // At a refresh of one second, 2.5 s would bring at least two more loads if the stop had no
  // effect.
  RunFor(2.5);
  EXPECT_EQ(loaded, 2);
  Sdk().StartBannerAutoRefresh(kBanner);
  ASSERT_TRUE(RunUntil([&] { return loaded == 3; }));

  Sdk().DestroyBanner(kBanner);
  RunFor(2.5);
  EXPECT_EQ(loaded, 3);
  EXPECT_TRUE(Sim().banners().empty());
}

TEST_F(SimulatedMaxTest, AppOpenAdsExpire) {
  Configure([](SimulatedMax::Config& c) { c.appOpenLifetime = 2.0; });
  std::vector<MaxErrorCode> displayFailures;
  Sdk().appOpen.onAdDisplayFailed.Connect([&](const std::string&, const MaxErrorInfo& error, const MaxSdkAdInfo&) {
    displayFailures.push_back(error.code);
  });
  Initialize();
  const std::string unit = "max-appopen-0123456789";
  Sdk().LoadAppOpenAd(unit);
  ASSERT_TRUE(RunUntil([&] { return Sdk().IsAppOpenAdReady(unit); }));
  // Goes past the lifetime of 2.0 s by a margin of several frames.
  RunFor(2.1);
  EXPECT_FALSE(Sdk().IsAppOpenAdReady(unit));
  EXPECT_EQ(Sdk().MediationDebugger().adUnits[0].state, "Expired");
  Sdk().ShowAppOpenAd(unit);
  Frame();
  // Exactly one display failure is expected, so the whole list is compared.
  EXPECT_EQ(displayFailures, std::vector<MaxErrorCode>{MaxErrorCode::FullscreenAdNotReady});
  EXPECT_FALSE(Sim().shownAd());
  // A new load replaces the expired ad.
  Sdk().LoadAppOpenAd(unit);
  EXPECT_TRUE(RunUntil([&] { return Sdk().IsAppOpenAdReady(unit); }));
}

TEST_F(SimulatedMaxTest, TheSdkKeyIsNeverLoggedInFull) {
  LogCapture log;
  Sdk().InitializeSdk();
  // Well past the latency of 0.1 s, so an initialisation that had started would have finished by
  // now.
  RunFor(0.5);
  EXPECT_FALSE(Sdk().IsInitialized());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no SDK key"));
  // The refused attempt does not stand in the way of a later one that has a key.
  Initialize();
  // The log must hold the masked form, which shows that the key's line was written and the search
  // below is not passing on an empty log.
  EXPECT_TRUE(log.Contains(Settings::Mask(kKey)));
  for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
}

// A thousand load, show, reward and dismiss rounds with handlers that keep plain, unlocked state
// and call the SDK back from its own thread, as an adapter may: the thread sanitizer run of this
// test finds no race between the SDK's thread and the main thread.
TEST_F(SimulatedMaxTest, AThousandRewardedRoundsRunCleanAcrossThreads) {
  // The reward is due within the first frame of about 0.017 s and the ad hides after about two, so
  // a round stays short.
  Configure([](SimulatedMax::Config& c) {
    c.loadLatency = 0.0;
    c.displaySeconds = 0.03;
    c.rewardSeconds = 0.01;
  });
  Initialize();
  int loaded = 0, displayed = 0, rewards = 0, hidden = 0;
  bool ready = false;
  MaxRewardedAdCallbacks& r = Sdk().rewarded;
  r.onAdLoaded.Connect([&](const std::string&, const MaxSdkAdInfo&) {
    ++loaded;
    // Asks the SDK from inside its own event, which must neither deadlock nor miss the ad that has
    // just loaded.
    ready = Sdk().IsRewardedAdReady(kRewarded);
  });
  r.onAdDisplayed.Connect([&](const std::string&, const MaxSdkAdInfo&) { ++displayed; });
  r.onAdReceivedReward.Connect([&](const std::string&, const MaxReward&, const MaxSdkAdInfo&) { ++rewards; });
  r.onAdHidden.Connect([&](const std::string& unit, const MaxSdkAdInfo&) {
    ++hidden;
    Sdk().LoadRewardedAd(unit);  // from the SDK's thread
  });

  constexpr int kRounds = 1000;
  constexpr auto kNap = std::chrono::microseconds(200);
  // Only the first load is started here. After that, each hidden event starts the load for the
  // next round.
  Sdk().LoadRewardedAd(kRewarded);
  for (int round = 0; round < kRounds; ++round) {
    ASSERT_TRUE(RunUntil([&] { return ready; }, 10000, kNap)) << "round " << round;
    // Cleared before Show, because the hidden handler starts the next load and its event may set
    // the flag again before this round ends. Clearing it later could lose that signal and stall
    // the next round.
    ready = false;
    Sdk().ShowRewardedAd(kRewarded);
    ASSERT_TRUE(RunUntil([&] { return hidden == round + 1; }, 10000, kNap)) << "round " << round;
  }
  EXPECT_EQ(displayed, kRounds);
  EXPECT_EQ(rewards, kRounds);
  EXPECT_EQ(hidden, kRounds);
  // The load started by the last hidden event may or may not have arrived yet, so the count can go
  // one above the number of rounds.
  EXPECT_GE(loaded, kRounds);
  EXPECT_EQ(Sdk().MediationDebugger().adUnits[0].shows, kRounds);
}

}  // namespace
}  // namespace tw
