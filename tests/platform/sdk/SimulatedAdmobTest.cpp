/*
 * Runs the simulated AdMob SDK against the loopback ad server, from initialisation through
 * loading, showing and closing, plus banners, expiry and app state. A load has to wait both for
 * the server's answer, which takes wall time, and for the configured latency, which runs on the
 * engine's clock. Frames drive both, so each test starts something, runs frames and then looks at
 * the recorded events. Callbacks come on the SDK's own thread unless a test asks for the main
 * thread, and tests that keep plain local state mostly ask for it first.
 */
#include "platform/sdk/admob/SimulatedAdmob.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/Log.h"
#include "platform/sdk/AdSdks.h"
#include "tests/platform/sdk/AdSdkTestEngine.h"

namespace tw {
namespace {

// Tests also search the captured log for this exact text, to prove that the full id is not written
// there.
constexpr const char* kUnit = "ca-app-pub-0000000000000000/1111111111";

// What a load callback delivered, copied out so that a test can look at it after the frames have
// run. `thread` is the thread the callback ran on, and an `error` is present only when the SDK
// passed one.
template <class Ad>
struct Loaded {
  std::shared_ptr<Ad> ad;
  std::optional<AdmobAdError> error;
  std::thread::id thread;
  bool done = false;
};

// Each test gets a fresh engine, server and SDK. The engine base is constructed before the
// fixture's constructor body runs, so Sim() can already be used there.
class SimulatedAdmobTest : public ::testing::Test, public test::AdSdkTestEngine {
 protected:
  // Short times keep the tests quick: at 60 frames a second a latency of 0.1 s is about six
  // frames. The reward falls due halfway through the display time, so an ad left alone pays before
  // it closes.
  SimulatedAdmobTest() {
    SimulatedAdmob::Config c = Sim().config();
    c.initLatency = 0.1;
    c.loadLatency = 0.1;
    c.displaySeconds = 1.0;
    c.rewardSeconds = 0.5;
    Sim().SetConfig(c);
  }

  AdmobSdk& Sdk() { return AdSdks::Of(engine).admob(); }
  SimulatedAdmob& Sim() { return *AdSdks::Of(engine).simulatedAdmob(); }
  template <class F>
  void Configure(F change) {
    // Reads the current values, changes some and writes all of them back, so settings a test does
    // not mention keep the fixture's values.
    SimulatedAdmob::Config c = Sim().config();
    change(c);
    Sim().SetConfig(c);
  }

  // Starts a load through `load` and runs frames until its callback has run.
  template <class Ad, class L>
  Loaded<Ad> Load(L load) {
    // Written on whichever thread the SDK calls back on; the main thread reads it after the frame.
    auto out = std::make_shared<Loaded<Ad>>();
    // The callback holds the result by shared pointer, so it still has somewhere to write if it
    // comes after RunUntil has given up and this method has returned.
    load([out](std::shared_ptr<Ad> ad, const AdmobAdError* error) {
      out->ad = std::move(ad);
      if (error) out->error = *error;
      out->thread = std::this_thread::get_id();
      out->done = true;
    });
    // EXPECT is used because ASSERT cannot return from a method that has a result. After a timeout
    // the caller gets an empty `ad`, which is why callers check that before using it.
    EXPECT_TRUE(RunUntil([&] { return out->done; }));
    return *out;
  }
  Loaded<AdmobInterstitialAd> LoadInterstitial(const std::string& unit = kUnit) {
    return Load<AdmobInterstitialAd>([&](auto cb) { Sdk().LoadInterstitialAd(unit, AdmobAdRequest{}, cb); });
  }
};

// Follows one interstitial through its whole life and compares the full list of events, so a
// missing, repeated or misplaced event fails the test.
TEST_F(SimulatedAdmobTest, AnInterstitialLoadsShowsOnceAndClosesByItselfOnTheMainThreadOnceToldTo) {
  Sdk().SetRaiseAdEventsOnMainThread(true);
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  // Notes the event together with the thread it ran on; the two lists grow in step.
  auto record = [&](std::string event) {
    events.push_back(std::move(event));
    threads.push_back(std::this_thread::get_id());
  };
  Sdk().Initialize([&](const AdmobInitializationStatus* status) {
    // A null status means that initialisation failed. The ASSERT leaves only this lambda, so
    // "initialized" is then missing from the list compared below.
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->getAdapterStatusMap().empty());
    for (const auto& [name, adapter] : status->getAdapterStatusMap())
      EXPECT_EQ(adapter.initializationState, AdmobAdapterState::Ready) << name;
    record("initialized");
  });

  Loaded<AdmobInterstitialAd> loaded = LoadInterstitial();
  ASSERT_TRUE(loaded.ad) << (loaded.error ? loaded.error->ToString() : "no answer");
  EXPECT_EQ(loaded.thread, std::this_thread::get_id());
  std::shared_ptr<AdmobInterstitialAd> ad = loaded.ad;
  EXPECT_TRUE(ad->CanShowAd());
  EXPECT_EQ(ad->GetAdUnitID(), kUnit);
  const std::optional<AdmobResponseInfo> info = ad->GetResponseInfo();
  ASSERT_TRUE(info && info->GetLoadedAdapterResponseInfo());
  EXPECT_EQ(info->GetLoadedAdapterResponseInfo()->adSourceInstanceName, "AdMob (default)");

  AdmobAdValue paid;
  // The handlers are connected before Show so that none of the events can be missed.
  ad->onAdFullScreenContentOpened.Connect([&] { record("opened"); });
  ad->onAdImpressionRecorded.Connect([&] { record("impression"); });
  ad->onAdPaid.Connect([&](const AdmobAdValue& value) {
    paid = value;
    record("paid");
  });
  ad->onAdFullScreenContentClosed.Connect([&] { record("closed"); });
  std::optional<AdmobAdError> failed;
  ad->onAdFullScreenContentFailed.Connect([&](const AdmobAdError& e) { failed = e; });

  ad->Show();
  // The ad is used up by the call to Show itself, before a frame has put it on the screen.
  EXPECT_FALSE(ad->CanShowAd());
  Frame();
  const std::optional<ShownFullScreenAd> shown = Sim().shownAd();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->format, "interstitial");
  // The shown ad carries its unit id in masked form.
  EXPECT_NE(shown->adUnit.find("****"), std::string::npos);
  ASSERT_TRUE(shown->creative.picture);
  EXPECT_EQ(shown->creative.picture->width, 480);
  EXPECT_EQ(shown->creative.picture->height, 320);
  EXPECT_FALSE(shown->creative.advertiser.empty());

  // The display time is 1.0 s and one frame of it has already passed, so the ad closes by itself
  // within this run.
  RunFor(1.0);
  EXPECT_FALSE(Sim().shownAd());
  EXPECT_EQ(events, (std::vector<std::string>{"initialized", "opened", "impression", "paid", "closed"}));
  for (std::thread::id t : threads) EXPECT_EQ(t, std::this_thread::get_id());
  // AdMob reports the value in micros, millionths of the currency unit, so it is compared with the
  // server's figure without scaling.
  EXPECT_EQ(paid.value, AdServer::DefaultRevenueMicros("interstitial"));
  EXPECT_EQ(paid.currencyCode, "USD");
  EXPECT_EQ(paid.precision, AdmobPrecisionType::Estimated);

  // An ad shows once.
  ad->Show();
  Frame();
  ASSERT_TRUE(failed);
  // The code tells an ad that was already shown from one that was never ready or has expired.
  EXPECT_EQ(failed->GetCode(), static_cast<int>(AdmobFullScreenErrorCode::AdReused));
}

// The main-thread setting is off by default. Turning it on between two loads is enough to move the
// next callback, without initialising again.
TEST_F(SimulatedAdmobTest, EventsRunOnTheSdkThreadUntilToldToUseTheMainThread) {
  EXPECT_FALSE(Sdk().RaiseAdEventsOnMainThread());
  const Loaded<AdmobInterstitialAd> background = LoadInterstitial();
  ASSERT_TRUE(background.ad);
  EXPECT_NE(background.thread, std::this_thread::get_id());
  EXPECT_EQ(background.thread, Sim().callbackThreadId());

  Sdk().SetRaiseAdEventsOnMainThread(true);
  EXPECT_EQ(LoadInterstitial().thread, std::this_thread::get_id());
}

TEST_F(SimulatedAdmobTest, LoadFailuresCarryTheSdksErrorKinds) {
  AdServerSettings noFill, empty, invalid, broken, unavailable;
  noFill.failureStatus = 204;
  empty.fillRate = 0.0;
  invalid.failureStatus = 400;
  broken.failureStatus = 500;
  unavailable.failureStatus = 503;
  // `requests` separates failures the SDK settles by itself, which cost the server nothing, from
  // those the server answered.
  struct Case {
    const char* name;
    AdServerSettings server;
    bool online;
    std::string unit;
    AdmobLoadErrorCode code;
    int requests;  // reaching the server
  };
  // A 204 answer and a fill rate of 0 both end as NoFill, 400 becomes InvalidRequest, and 500 and
  // 503 both become InternalError. The last two rows leave the server healthy, so only the lost
  // connection or the empty unit can cause their failure.
  const Case cases[] = {
      {"no fill answer", noFill, true, kUnit, AdmobLoadErrorCode::NoFill, 1},
      {"fill rate 0", empty, true, kUnit, AdmobLoadErrorCode::NoFill, 1},
      {"invalid request", invalid, true, kUnit, AdmobLoadErrorCode::InvalidRequest, 1},
      {"server error", broken, true, kUnit, AdmobLoadErrorCode::InternalError, 1},
      {"server unavailable", unavailable, true, kUnit, AdmobLoadErrorCode::InternalError, 1},
      {"offline", {}, false, kUnit, AdmobLoadErrorCode::NetworkError, 0},
      {"empty ad unit", {}, true, "", AdmobLoadErrorCode::InvalidRequest, 0},
  };
  LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row replaces the server and network settings of the row before, so the rows do not
    // depend on their order.
    Server().SetSettings(c.server);
    SetOnline(c.online);
    // The server's count runs on through the whole test, so each row compares the difference.
    const int64_t before = Server().RequestCount();
    const Loaded<AdmobInterstitialAd> loaded = LoadInterstitial(c.unit);
    EXPECT_FALSE(loaded.ad);
    ASSERT_TRUE(loaded.error);
    EXPECT_EQ(loaded.error->GetCode(), static_cast<int>(c.code)) << loaded.error->ToString();
    EXPECT_EQ(Server().RequestCount() - before, c.requests);
  }
  // Back to a healthy server, the same unit fills again.
  Server().SetSettings({});
  SetOnline(true);
  EXPECT_TRUE(LoadInterstitial().ad);
  for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find(kUnit), std::string::npos) << line.text;
}

// Separates the two waits of a load. The server's answer is taken in first while the clock stands
// still, and then the clock alone is moved until the latency has passed.
TEST_F(SimulatedAdmobTest, LoadLatencyRunsOnTheDriversClockWhateverTheTimeScale) {
  Configure([](SimulatedAdmob::Config& c) { c.loadLatency = 0.5; });
  // A time scale of 0 stops scaled game time, so the load can only finish if its latency runs on
  // real time.
  engine.time().timeScale = 0.0f;
  std::optional<double> loadedAt;
  Sdk().SetRaiseAdEventsOnMainThread(true);
  Sdk().LoadInterstitialAd(kUnit, {}, [&](std::shared_ptr<AdmobInterstitialAd> ad, const AdmobAdError*) {
    if (ad) loadedAt = Now();
  });
  // Frames of no length take the server's answer in, however long it takes to come; the load
  // still waits for its time.
  for (int i = 0; i < 20000 && Sim().fetchesInFlight() > 0; ++i) Frame(0.0);
  // The answer is in and the clock still reads 0, so only the latency can be holding the ad back
  // now.
  ASSERT_EQ(Sim().fetchesInFlight(), 0u);
  EXPECT_FALSE(loadedAt);
  // Then frames of 1/8 s: the load lands in the frame that reaches 0.5 s.
  for (int frame = 0; frame < 12 && !loadedAt; ++frame) Frame(0.125);
  ASSERT_TRUE(loadedAt);
  // Four frames of 0.125 s make 0.5 s. Both numbers are exact in binary, so the sum carries no
  // rounding error and the comparison can be strict.
  EXPECT_DOUBLE_EQ(*loadedAt, 0.5);
}

TEST_F(SimulatedAdmobTest, AppOpenAdsExpire) {
  Configure([](SimulatedAdmob::Config& c) { c.appOpenLifetime = 2.0; });
  Sdk().SetRaiseAdEventsOnMainThread(true);
  const Loaded<AdmobAppOpenAd> loaded =
      Load<AdmobAppOpenAd>([&](auto cb) { Sdk().LoadAppOpenAd(kUnit, AdmobAdRequest{}, cb); });
  ASSERT_TRUE(loaded.ad);
  EXPECT_TRUE(loaded.ad->CanShowAd());
  // The age counts from the load: 1.9 s is inside the lifetime of 2.0 s, and the further 0.2 s
  // takes it to about 2.1 s, past the end.
  RunFor(1.9);
  EXPECT_TRUE(loaded.ad->CanShowAd());
  RunFor(0.2);
  EXPECT_FALSE(loaded.ad->CanShowAd());

  std::optional<AdmobAdError> failed;
  loaded.ad->onAdFullScreenContentFailed.Connect([&](const AdmobAdError& e) { failed = e; });
  loaded.ad->Show();
  Frame();
  ASSERT_TRUE(failed);
  // An expired ad that was never shown fails as not ready, not as reused, and the message gives
  // the reason.
  EXPECT_EQ(failed->GetCode(), static_cast<int>(AdmobFullScreenErrorCode::AdNotReady));
  EXPECT_NE(failed->GetMessage().find("expired"), std::string::npos);
  EXPECT_FALSE(Sim().shownAd());
}

TEST_F(SimulatedAdmobTest, RewardedInterstitialPaysOnlyWhenWatchedLongEnough) {
  // With a display time of 0 the ad does not close by itself, so each round decides how long it is
  // watched and then closes it.
  Configure([](SimulatedAdmob::Config& c) { c.displaySeconds = 0.0; });
  Sdk().SetRaiseAdEventsOnMainThread(true);
  auto load = [&] {
    return Load<AdmobRewardedInterstitialAd>(
        [&](auto cb) { Sdk().LoadRewardedInterstitialAd(kUnit, AdmobAdRequest{}, cb); });
  };
  for (bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "closed early");
    const Loaded<AdmobRewardedInterstitialAd> loaded = load();
    ASSERT_TRUE(loaded.ad);
    std::vector<AdmobReward> rewards;
    int closed = 0;
    loaded.ad->onAdFullScreenContentClosed.Connect([&] { ++closed; });
    loaded.ad->Show([&](const AdmobReward& reward) { rewards.push_back(reward); });
    Frame();
    // The watched round passes the 0.5 s the reward needs. The other has had a single frame, about
    // 0.017 s, when it is closed.
    if (watched) RunFor(0.5);
    ASSERT_TRUE(Sim().shownAd());
    // The reward is already settled while the ad is still up; closing does not bring it about.
    EXPECT_EQ(Sim().shownAd()->rewardPaid, watched);
    EXPECT_TRUE(Sim().CloseShownAd());
    // The extra second gives a late reward or a second close event time to turn up and fail the
    // counts below.
    RunFor(1.0);
    EXPECT_EQ(closed, 1);
    ASSERT_EQ(rewards.size(), watched ? 1u : 0u);
    if (watched) {
      EXPECT_EQ(rewards[0].type, "Reward");
      EXPECT_EQ(rewards[0].amount, 1.0);
    }
  }
  // With no ad on the screen there is nothing to close.
  EXPECT_FALSE(Sim().CloseShownAd());
}

TEST_F(SimulatedAdmobTest, BannersRefreshAndAHiddenBannerStaysHidden) {
  Configure([](SimulatedAdmob::Config& c) { c.bannerRefreshSeconds = 1.0; });
  // Sets the density to 440 dpi. Banner sizes are in units of 1/160 inch, so a height of 50
  // becomes 50 * 440 / 160 = 137.5 pixels and a width of 320 becomes 880.
  Sim().SetScreen(2400, 440.0f);
  Sdk().SetRaiseAdEventsOnMainThread(true);
  std::shared_ptr<AdmobBannerView> view =
      Sdk().CreateBannerView(kUnit, AdmobAdSize::Banner(), AdmobAdPosition::TopRight);
  EXPECT_FLOAT_EQ(view->GetHeightInPixels(), 50.0f * 440.0f / 160.0f);
  EXPECT_FLOAT_EQ(view->GetWidthInPixels(), 320.0f * 440.0f / 160.0f);
  // An adaptive size is given only a width and works out its own height. The view is destroyed
  // before it loads anything, so the banner list below holds one entry.
  const auto adaptive = Sdk().CreateBannerView(
      kUnit, AdmobAdSize::GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(480), AdmobAdPosition::Top);
  EXPECT_EQ(adaptive->GetAdSize().height, 75);
  adaptive->Destroy();

  int loaded = 0, impressions = 0;
  view->onBannerAdLoaded.Connect([&] { ++loaded; });
  view->onAdImpressionRecorded.Connect([&] { ++impressions; });
  view->LoadAd({});
  ASSERT_TRUE(RunUntil([&] { return loaded == 1; }));
  // A visible banner records its impression along with the load.
  EXPECT_EQ(impressions, 1);
  EXPECT_TRUE(view->GetResponseInfo());
  ASSERT_EQ(Sim().banners().size(), 1u);
  EXPECT_EQ(Sim().banners()[0].position, "TopRight");

  view->Hide();
  const double hiddenAt = Now();
  // Hiding does not stop the refresh: a second creative still comes in, but without an impression
  // and without making the banner visible.
  ASSERT_TRUE(RunUntil([&] { return loaded == 2; }));
  EXPECT_GE(Now() - hiddenAt, 1.0 - kDt) << "refreshed after its second (from the load), not before";
  EXPECT_LT(Now() - hiddenAt, 30.0) << "by its own second, not the default minute";
  EXPECT_TRUE(view->IsHidden());
  EXPECT_FALSE(Sim().banners()[0].visible);
  EXPECT_EQ(Sim().banners()[0].loads, 2);
  EXPECT_EQ(impressions, 1);

  // The creative that came in while hidden records its impression when the banner shows again.
  view->Show();
  Frame();
  EXPECT_EQ(impressions, 2);

  view->Destroy();
  // More than two refresh intervals pass, so a refresh that outlived Destroy would raise the
  // count.
  RunFor(2.5);
  EXPECT_EQ(loaded, 2);
  EXPECT_TRUE(Sim().banners().empty());
}

TEST_F(SimulatedAdmobTest, TheAppStateNotifierFollowsTheEnginesPauseState) {
  Sdk().SetRaiseAdEventsOnMainThread(true);
  std::vector<AdmobAppState> states;
  // The connection is declared after `states`, so it is dropped before the vector its handler
  // writes to.
  ScopedConnection c = Sdk().AppStateNotifier().appStateChanged.Connect([&](AdmobAppState s) { states.push_back(s); });
  Frame();
  engine.SetApplicationPaused(true);
  Frame();
  // A second frame in the same state shows that a change is reported once and not on every frame.
  Frame();
  engine.SetApplicationPaused(false);
  Frame();
  Frame();
  EXPECT_EQ(states, (std::vector<AdmobAppState>{AdmobAppState::Background, AdmobAppState::Foreground}));
}

// Two calls made while one initialisation is running each get an answer, and a failed attempt does
// not stop a later one from succeeding.
TEST_F(SimulatedAdmobTest, InitialisationAnswersEveryCallerAndAFailureMayBeRetried) {
  Configure([](SimulatedAdmob::Config& c) { c.initFails = true; });
  std::vector<bool> answers;  // with status
  // Keeps only whether a status was given: false stands for a failed initialisation.
  auto onDone = [&](const AdmobInitializationStatus* status) { answers.push_back(status != nullptr); };
  Sdk().Initialize(onDone);
  Sdk().Initialize(onDone);
  RunFor(0.2);
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_FALSE(Sim().initialized());

  Configure([](SimulatedAdmob::Config& c) { c.initFails = false; });
  Sdk().Initialize(onDone);
  // The retry does not answer inside the call.
  EXPECT_TRUE(answers.size() == 2);
  RunFor(0.2);
  Sdk().Initialize(onDone);
  // One frame is enough for a caller who comes after initialisation; the latency of 0.1 s is not
  // served again.
  Frame();
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true, true}));
  EXPECT_TRUE(Sim().initialized());
}

}  // namespace
}  // namespace tw
