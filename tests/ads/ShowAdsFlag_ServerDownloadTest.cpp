#include "ads/ShowAdsFlag_ServerDownload.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "ads/AdmobAdsController.h"
#include "ads/ApplovinAdsController.h"
#include "ads/ShowAdsController.h"
#include "platform/log/Log.h"
#include "platform/net/DevServer.h"
#include "platform/net/WebResult.h"
#include "platform/net/WebService.h"
#include "platform/sdk/AdSdks.h"
#include "platform/sdk/ConsentInformation.h"
#include "platform/sdk/admob/SimulatedAdmob.h"
#include "platform/sdk/max/SimulatedMax.h"
#include "tests/platform/net/RefusingPort.h"
#include "tests/support/RunFor.h"
#include "tests/support/TempFolder.h"
#include "util/TarnisMainThreadDispatcher.h"

namespace tw {

namespace {

using namespace std::chrono_literals;

constexpr double kDt = 1.0 / 60.0;
constexpr const char* kStoreId = "com.test.boats";
constexpr const char* kVersion = "1.2.3";

Json Entry(const std::string& bundle, Json fields = Json::object()) {
  fields["BundleId"] = bundle;
  return fields;
}

Json Document(Json entries) { return Json{{"AdIds", std::move(entries)}}; }

long long UtcSecondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

using test::RefusingPort;

// A real server on 127.0.0.1 playing the maker's server (plus a few broken ones), an engine with
// the ad services in a "Menu" scene, and both networks initialised so that only the configuration
// holds the readiness gate.
class ServerConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Handle("/config", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex);
      ++requests;
      lastTarget = request.target;
      lastBreaker = request.get_param_value("t");
      response.set_content(body, "application/json");
    });
    // A failing status whose body would be a perfectly good configuration for this app.
    server.Handle("/fail500", [](const httplib::Request&, httplib::Response& response) {
      response.status = 500;
      response.set_content(Document(Json::array({Entry(kStoreId, {{"ShowAdsFlag", true}})})).dump(),
                           "application/json");
    });
    server.Handle("/stall", [this](const httplib::Request&, httplib::Response& response) {
      // Bounded so that a broken test cannot hold up the server's shutdown for long.
      for (int i = 0; i < 1000 && !stallReleased; ++i) std::this_thread::sleep_for(10ms);
      response.set_content("{}", "application/json");
    });
    server.Handle("/big", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(3 * 1024 * 1024, ' '), "application/json");
    });
    server.Handle("/loop",
                  [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/loop"); });
    ASSERT_TRUE(server.Start());

    Settings& s = engine.settings();
    s.Set("server.selfHost", false);
    s.Set("net.reachable", true);
    s.Set("app.storeId", kStoreId);
    s.Set("app.version", kVersion);
    s.Set("net.connectTimeoutMs", 1000);
    s.Set("net.requestTimeoutMs", 1500);
    s.Set("net.lowSpeedSeconds", 1);
  }
  void TearDown() override { stallReleased = true; }

  void ServeJson(const Json& document) { ServeText(document.dump()); }
  void ServeText(std::string text) {
    std::lock_guard lock(mutex);
    body = std::move(text);
  }
  int Requests() {
    std::lock_guard lock(mutex);
    return requests;
  }

  // Loads the services scene with both network adapters on the simulated SDKs (whose ad loads
  // have no server to reach here), waits until both networks are up, then starts the download.
  void Load(const std::string& url) {
    ShowAdsController::isFirstAppOpenAdShown = false;
    AdmobAdsController::isAdmobInitialized.reset();
    Json services = {
        {"name", "Services"},
        {"components",
         Json::array(
             {Json{{"type", "TarnisMainThreadDispatcher"}}, Json{{"type", "CoroutineExtensions"}},
              Json{{"type", "TarnisDebugExtensions"}, {"fields", {{"onlyDebugInEditorMode", false}}}},
              Json{{"type", "ShowAdsController"}},
              Json{
                  {"type", "ShowAdsFlag_ServerDownload"}, {"enabled", false}, {"fields", {{"serverUrlForLinks", url}}}},
              Json{{"type", "AdmobAdsController"}}, Json{{"type", "ApplovinAdsController"}}})}};
    engine.settings().Set("ads.max.sdkKey", "test-key");
    ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Menu", Json{{"objects", Json::array({services})}}));
    ConsentInformation::Of(engine).SetLatency(0.0);
    AdSdks& sdks = AdSdks::Of(engine);
    SimulatedAdmob::Config admob = sdks.simulatedAdmob()->config();
    admob.initLatency = 0.0;
    sdks.simulatedAdmob()->SetConfig(admob);
    SimulatedMax::Config max = sdks.simulatedMax()->config();
    max.initLatency = 0.0;
    sdks.simulatedMax()->SetConfig(max);
    ASSERT_TRUE(RunUntil([&] { return AdmobAdsController::isAdmobInitialized == true && Max().IsInitialized(); }));
    Frame();  // their offers of the gate, through the dispatcher
    ASSERT_FALSE(Facade().isInitialAdsCallForAllNetworksAlreadyCalled);
    Download().SetEnabled(true);
  }
  void Load() { Load(server.Url("/config?t=")); }

  ShowAdsController& Facade() { return *ShowAdsController::Instance(); }
  ShowAdsFlag_ServerDownload& Download() { return *ShowAdsFlag_ServerDownload::Instance(); }
  ApplovinAdsController& Max() { return *ApplovinAdsController::Instance(); }
  AdmobAdsController& Admob() { return *AdmobAdsController::Instance(); }
  void SetReachable(bool reachable) { engine.GetService<WebService>().reachability().SetOverride(reachable); }

  void Frame() {
    engine.Frame(kDt);
    // Gives the web worker a moment; nothing here depends on how long it takes.
    std::this_thread::sleep_for(1ms);
  }
  // Frames until `done` holds; the bound only keeps a broken download from hanging the run.
  template <class P>
  bool RunUntil(P done, int maxFrames = 6000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  void RunSeconds(double seconds) {
    for (int i = 0, n = test::FramesIn(seconds, kDt); i < n; ++i) Frame();
  }

  // Declared before the server: its threads run the handlers above until it is destroyed.
  std::mutex mutex;
  std::string body;
  int requests = 0;
  std::string lastTarget;
  std::string lastBreaker;
  std::atomic<bool> stallReleased{false};
  test::TempFolder folder;
  DevServer server{folder.Path()};
  // Destroyed first: its web client stops before the server does.
  Engine engine;
};

TEST_F(ServerConfigTest, AppliesOnlyThisAppsEntryOnceWithTheCacheBreaker) {
  ServeJson(Document(Json::array({Entry("com.other.app", {{"ShowAdsFlag", false}, {"InterstitialAdDelayTime", "99"}}),
                                  Entry(kStoreId, {{"ShowAdsFlag", true},
                                                   {"DoShowMediatedBanner", true},
                                                   {"ShowCustomNativeAdsFlag", true},
                                                   {"IsAdmobLimited", true},
                                                   {"DoShowAdsOnVehiclePickup", false},
                                                   {"InGameAdsDelayTime", "75"},
                                                   {"InterstitialAdDelayTime", "12"},
                                                   {"RewardedAdDelayTime", "40"},
                                                   {"BundleVersionCode", "9.9.9"},
                                                   {"UnknownKey", 5}}),
                                  Entry("com.other.app2", {{"ShowAdsFlag", false}, {"RewardedAdDelayTime", "1"}})})));
  LogCapture log;
  const long long before = UtcSecondsNow();
  Load();
  ASSERT_TRUE(RunUntil([&] { return Download().dataDownloadedFromServerFlag; }));
  const long long after = UtcSecondsNow();
  ShowAdsController& f = Facade();
  // A version other than the running one switches nothing off.
  EXPECT_TRUE(f.showInterstitialAdsFlag);
  EXPECT_TRUE(f.showBannerAdsFlag);
  EXPECT_TRUE(f.doShowMediatedBanner);
  EXPECT_TRUE(f.showCustomNativeAdsFlag);
  EXPECT_TRUE(f.isAdmobLimited);
  EXPECT_FALSE(f.doShowAdsOnVehiclePickup);
  EXPECT_FLOAT_EQ(f.inGameAdsDelayTime, 75.0f);
  EXPECT_FLOAT_EQ(f.interstitialAdDelayTime, 12.0f);
  EXPECT_FLOAT_EQ(f.rewardedAdDelayTime, 40.0f);
  EXPECT_TRUE(f.isInitialAdsCallForAllNetworksAlreadyCalled);
  EXPECT_TRUE(Max().isLocallyInitializedFlag);  // the gate's InitializeAllAds
  EXPECT_TRUE(Download().adsToShowFlagStructList.AdIds.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "configuration downloaded from " + server.Url("/config?t=")));
  EXPECT_TRUE(log.Contains(LogLevel::Info, std::string("applied the entry for ") + kStoreId));

  // The cache breaker is the UTC seconds, appended to the address as it stands.
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(lastTarget, "/config?t=" + lastBreaker);
    ASSERT_FALSE(lastBreaker.empty());
    for (char c : lastBreaker) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << lastBreaker;
    EXPECT_GE(std::stoll(lastBreaker), before);
    EXPECT_LE(std::stoll(lastBreaker), after);
  }

  // Configured: no more downloads however long the game runs.
  const int made = Requests();
  const int attempts = Download().attemptCounter;
  RunSeconds(20);
  EXPECT_EQ(Requests(), made);
  EXPECT_EQ(Download().attemptCounter, attempts);
}

TEST_F(ServerConfigTest, EntryWithOnlyBundleIdTakesTheEntryDefaults) {
  // No running version either: an entry without one must still switch nothing off.
  engine.settings().Set("app.version", "");
  ServeJson(Document(Json::array({Entry(kStoreId)})));
  Load();
  ShowAdsController& f = Facade();
  f.showInterstitialAdsFlag = f.doShowMediatedBanner = f.doShowMediatedAppOpen = f.doShowAppOpenAfterAd = true;
  f.showCustomNativeAdsFlag = f.isAdmobLimited = true;
  f.showBannerAdsFlag = f.showAppOpenAdsFlag = f.showRewardedAdsFlag = f.doShowInGameAds = false;
  f.doShowAdsOnVehiclePickup = false;
  ASSERT_TRUE(RunUntil([&] { return Download().dataDownloadedFromServerFlag; }));
  EXPECT_FALSE(f.showInterstitialAdsFlag);
  EXPECT_FALSE(f.doShowMediatedBanner);
  EXPECT_FALSE(f.doShowMediatedAppOpen);
  EXPECT_FALSE(f.doShowAppOpenAfterAd);
  EXPECT_FALSE(f.showCustomNativeAdsFlag);
  EXPECT_FALSE(f.isAdmobLimited);
  EXPECT_TRUE(f.showBannerAdsFlag);
  EXPECT_TRUE(f.showAppOpenAdsFlag);
  EXPECT_TRUE(f.showRewardedAdsFlag);
  EXPECT_TRUE(f.doShowInGameAds);
  EXPECT_TRUE(f.doShowAdsOnVehiclePickup);
  EXPECT_FLOAT_EQ(f.inGameAdsDelayTime, 120.0f);
  EXPECT_FLOAT_EQ(f.interstitialAdDelayTime, 10.0f);
  EXPECT_FLOAT_EQ(f.rewardedAdDelayTime, 30.0f);
}

TEST_F(ServerConfigTest, AReadHeldBackByTheDispatcherIsAppliedWhenItArrives) {
  // As a replay holds a worker's result back to the frame its recording took it in.
  ServeJson(Document(Json::array({Entry(kStoreId, {{"InterstitialAdDelayTime", "12"}})})));
  Load();
  TarnisMainThreadDispatcher& dispatcher = *TarnisMainThreadDispatcher::Instance();
  dispatcher.SetEnabled(false);
  ASSERT_TRUE(RunUntil([&] { return Requests() == 1; }));
  RunSeconds(0.5);  // the worker is long done
  EXPECT_FALSE(Download().dataDownloadedFromServerFlag);
  dispatcher.SetEnabled(true);
  ASSERT_TRUE(RunUntil([&] { return Download().dataDownloadedFromServerFlag; }));
  EXPECT_FLOAT_EQ(Facade().interstitialAdDelayTime, 12.0f);
  EXPECT_EQ(Requests(), 1) << "the first read was taken, not given up and fetched again";
}

TEST_F(ServerConfigTest, MatchingVersionSwitchesAdsOffAndTheGateLoadsNothing) {
  ServeJson(Document(Json::array({Entry(kStoreId, {{"ShowAdsFlag", true},
                                                   {"DoShowMediatedBanner", true},
                                                   {"IsAdmobLimited", true},
                                                   {"ShowCustomNativeAdsFlag", true},
                                                   {"InterstitialAdDelayTime", "15"},
                                                   {"BundleVersionCode", kVersion}})})));
  LogCapture log;
  Load();
  ASSERT_TRUE(RunUntil([&] { return Download().dataDownloadedFromServerFlag; }));
  ShowAdsController& f = Facade();
  for (bool cleared : {f.showInterstitialAdsFlag, f.showAppOpenAdsFlag, f.showCustomNativeAdsFlag,
                       f.showRewardedAdsFlag, f.showBannerAdsFlag, f.doShowInGameAds, f.doShowAdsOnVehiclePickup})
    EXPECT_FALSE(cleared);
  // The mediation switches, the AdMob limit and the delays keep the entry's values.
  EXPECT_TRUE(f.doShowMediatedBanner);
  EXPECT_TRUE(f.isAdmobLimited);
  EXPECT_FLOAT_EQ(f.interstitialAdDelayTime, 15.0f);
  EXPECT_TRUE(f.isInitialAdsCallForAllNetworksAlreadyCalled);
  EXPECT_FALSE(Max().isLocallyInitializedFlag);
  EXPECT_EQ(Max().counters().interstitialLoads + Max().counters().rewardedLoads + Max().counters().appOpenLoads, 0);
  EXPECT_EQ(Admob().counters().bannerRequests + Admob().counters().interstitialLoads, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Info, std::string("ads switched off for version ") + kVersion));
}

TEST_F(ServerConfigTest, LettersInADelayStopApplyingThereAndTheDownloadIsRetried) {
  ServeJson(Document(Json::array({Entry(kStoreId, {{"ShowAdsFlag", true},
                                                   {"ShowCustomNativeAdsFlag", true},
                                                   {"InGameAdsDelayTime", "ninety"},
                                                   {"IsAdmobLimited", true},
                                                   {"InterstitialAdDelayTime", "3"}})})));
  LogCapture log;
  Load();
  ShowAdsController& f = Facade();
  ASSERT_TRUE(RunUntil([&] { return f.showInterstitialAdsFlag; }));
  Frame();
  // The switches before the bad delay were copied; the bad delay and everything after it were not.
  EXPECT_TRUE(f.showCustomNativeAdsFlag);
  EXPECT_FLOAT_EQ(f.inGameAdsDelayTime, 90.0f);
  EXPECT_FALSE(f.isAdmobLimited);
  EXPECT_FLOAT_EQ(f.interstitialAdDelayTime, 10.0f);
  EXPECT_FALSE(Download().dataDownloadedFromServerFlag);
  EXPECT_FALSE(f.isInitialAdsCallForAllNetworksAlreadyCalled);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "InGameAdsDelayTime \"ninety\" is not an integer"));

  // The server is fixed meanwhile: the first retry applies it.
  ServeJson(Document(Json::array({Entry(kStoreId, {{"InGameAdsDelayTime", "60"}})})));
  ASSERT_TRUE(RunUntil([&] { return Download().dataDownloadedFromServerFlag; }));
  EXPECT_FLOAT_EQ(f.inGameAdsDelayTime, 60.0f);
  EXPECT_EQ(Download().attemptCounter, 1);
  EXPECT_EQ(Requests(), 2);
}

TEST_F(ServerConfigTest, DelaysOutOfRangeAreHeldWithinADay) {
  ServeJson(Document(Json::array({Entry(kStoreId, {{"ShowAdsFlag", true},
                                                   {"InGameAdsDelayTime", "-30"},
                                                   {"InterstitialAdDelayTime", "2000000000"},
                                                   {"RewardedAdDelayTime", "45"}})})));
  LogCapture log;
  Load();
  ASSERT_TRUE(RunUntil([&] { return Download().dataDownloadedFromServerFlag; }));
  EXPECT_FLOAT_EQ(Facade().inGameAdsDelayTime, 0.0f);
  EXPECT_FLOAT_EQ(Facade().interstitialAdDelayTime, 86400.0f);
  EXPECT_FLOAT_EQ(Facade().rewardedAdDelayTime, 45.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "InGameAdsDelayTime -30 s is out of range; 0 s used"));
}

// A server that holds every request for a while: retries fall due meanwhile, but the next request
// only goes out once the one before it has ended, so the server never holds two.
TEST_F(ServerConfigTest, ARetryWaitsForTheRequestStillInFlight) {
  // Static: a request the engine sent last may reach the server after this body has returned.
  static std::atomic<int> inFlight{0}, mostInFlight{0}, served{0};
  server.Handle("/slow", [this](const httplib::Request&, httplib::Response& response) {
    const int now = ++inFlight;
    for (int seen = mostInFlight; now > seen && !mostInFlight.compare_exchange_weak(seen, now);) {
    }
    for (int i = 0; i < 60 && !stallReleased; ++i) std::this_thread::sleep_for(10ms);
    ++served;
    --inFlight;
    response.set_content("{}", "application/json");
  });
  engine.settings().Set("net.requestTimeoutMs", 5000);
  Load(server.Url("/slow?t="));
  // Game time runs far ahead of the server's wall-clock hold: several retries fall due per request.
  ASSERT_TRUE(RunUntil([&] { return served >= 3; }, 60000));
  EXPECT_EQ(mostInFlight.load(), 1);
  EXPECT_GE(Download().attemptCounter, 2);
  stallReleased = true;
}

TEST_F(ServerConfigTest, ThirteenEntriesAreAppliedInThreeSlicesOneFrameApart) {
  Json entries = Json::array();
  for (int i = 0; i < 13; ++i) {
    // Entries 0, 6 and 12 are this app's: each slice leaves its own delay behind.
    const bool ours = i % 6 == 0;
    entries.push_back(Entry(ours ? kStoreId : "com.other.app" + std::to_string(i),
                            {{"InGameAdsDelayTime", std::to_string(100 + i)}}));
  }
  ServeJson(Document(entries));
  Load();
  ShowAdsController& f = Facade();
  ASSERT_TRUE(RunUntil([&] { return f.inGameAdsDelayTime == 100.0f; }));
  EXPECT_TRUE(Download().dataDownloadedFromServerFlag);
  EXPECT_FALSE(Download().adsToShowFlagStructList.AdIds.empty());
  Frame();
  EXPECT_FLOAT_EQ(f.inGameAdsDelayTime, 106.0f);
  EXPECT_FALSE(Download().adsToShowFlagStructList.AdIds.empty());
  Frame();
  EXPECT_FLOAT_EQ(f.inGameAdsDelayTime, 112.0f);
  EXPECT_TRUE(Download().adsToShowFlagStructList.AdIds.empty());
  // The gate passed on the first matching entry and only once: one banner load for three entries.
  EXPECT_TRUE(f.isInitialAdsCallForAllNetworksAlreadyCalled);
  EXPECT_EQ(Admob().counters().bannerRequests, 2);  // one request: the dual pair
}

TEST_F(ServerConfigTest, OfflineCountdownStandsStillAndResumesWhereItStood) {
  ServeJson(Document(Json::array({Entry("com.other.app")})));
  engine.settings().Set("net.reachable", false);
  LogCapture log;
  Load();
  RunSeconds(8);
  EXPECT_EQ(Requests(), 0);
  EXPECT_FLOAT_EQ(Download().updateCounter, 5.0f);
  EXPECT_EQ(Download().attemptCounter, 0);
  EXPECT_TRUE(Download().isStartCalled);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "network not reachable"));

  SetReachable(true);
  RunSeconds(3);
  const float stood = Download().updateCounter;
  EXPECT_NEAR(stood, 2.0f, 0.05f);
  SetReachable(false);
  RunSeconds(10);
  EXPECT_FLOAT_EQ(Download().updateCounter, stood);
  EXPECT_EQ(Requests(), 0);

  SetReachable(true);
  ASSERT_TRUE(RunUntil([&] { return Download().attemptCounter == 1; }, 60 * 3));
  // Set in the frame of the retry: the next gap is 5 s longer than the first.
  EXPECT_FLOAT_EQ(Download().updateCounter, 5.0f);
  ASSERT_TRUE(RunUntil([&] { return Requests() == 1; }));
  // No entry for this app: the schedule goes on.
  ASSERT_TRUE(RunUntil([&] { return Download().attemptCounter == 2; }, 60 * 6));
  EXPECT_FLOAT_EQ(Download().updateCounter, 10.0f);
  ASSERT_TRUE(RunUntil([&] { return Requests() == 2; }));
  EXPECT_FALSE(Download().dataDownloadedFromServerFlag);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("no entry for ") + kStoreId));
}

TEST_F(ServerConfigTest, BadDocumentsLeaveTheFlagDownAndAreRetried) {
  // Each body is served for one download: not JSON, not an object, no AdIds, a wrongly typed field.
  LogCapture log;
  ServeText("not json");
  Load();
  ASSERT_TRUE(RunUntil([&] { return Requests() == 1; }));
  for (const char* next : {"[1,2]", "{\"Other\": 1}", "{\"AdIds\": [{\"BundleId\": 7}]}"}) {
    const int before = Requests();
    ServeText(next);
    ASSERT_TRUE(RunUntil([&] { return Requests() == before + 1; }));
  }
  ASSERT_TRUE(RunUntil([&] { return log.Count(LogLevel::Error) == 4; }));
  EXPECT_FALSE(Download().dataDownloadedFromServerFlag);
  EXPECT_FALSE(Facade().isInitialAdsCallForAllNetworksAlreadyCalled);
  EXPECT_EQ(Download().attemptCounter, 3);
}

// One broken server per case: what the web client makes of it reaches the downloader as that kind.
struct FailureCase {
  const char* name;
  const char* path;  // on the test server; nullptr: a port that refuses connections
  WebResultKind kind;
};

class DownloadFailureTest : public ServerConfigTest, public ::testing::WithParamInterface<FailureCase> {
 protected:
  RefusingPort refusing;
};

TEST_P(DownloadFailureTest, EndsAsItsKindAndTheScheduleGoesOn) {
  const FailureCase& c = GetParam();
  const std::string url = c.path ? server.Url(std::string(c.path) + "?t=")
                                 : "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/config?t=";
  LogCapture log;
  Load(url);
  auto seen = [&](WebResultKind kind) {
    const std::string line = std::string("ShowAdsFlag_ServerDownload: ") + WebResultKindName(kind) + ":";
    int n = 0;
    for (const LogLine& l : log.Lines()) n += l.text.find(line) != std::string::npos;
    return n;
  };
  ASSERT_TRUE(RunUntil([&] { return seen(c.kind) >= 1; }));
  ShowAdsController& f = Facade();
  EXPECT_FALSE(Download().dataDownloadedFromServerFlag);
  EXPECT_FALSE(f.isInitialAdsCallForAllNetworksAlreadyCalled);
  EXPECT_FALSE(f.showInterstitialAdsFlag);

  // The game goes on and so do the retries, each failing the same way.
  ASSERT_TRUE(RunUntil([&] { return Download().attemptCounter >= 1 && seen(c.kind) >= 2; }));
  EXPECT_FALSE(Download().dataDownloadedFromServerFlag);
  EXPECT_FALSE(f.showInterstitialAdsFlag);
  for (WebResultKind other :
       {WebResultKind::ConnectionError, WebResultKind::ProtocolError, WebResultKind::DataProcessingError}) {
    if (other != c.kind) {
      EXPECT_EQ(seen(other), 0) << WebResultKindName(other);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WebLimits, DownloadFailureTest,
                         ::testing::Values(FailureCase{"Status500", "/fail500", WebResultKind::ProtocolError},
                                           FailureCase{"Status404", "/absent.json", WebResultKind::ProtocolError},
                                           FailureCase{"Stall", "/stall", WebResultKind::ConnectionError},
                                           FailureCase{"ThreeMiB", "/big", WebResultKind::DataProcessingError},
                                           FailureCase{"RedirectLoop", "/loop", WebResultKind::ConnectionError},
                                           FailureCase{"Refused", nullptr, WebResultKind::ConnectionError}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ServerConfigText, UtcSecondsAndDelays) {
  using Clock = std::chrono::system_clock;
  EXPECT_EQ(ShowAdsFlag_ServerDownload::UtcSecondsText(Clock::time_point(std::chrono::seconds(1))), "1");
  EXPECT_EQ(ShowAdsFlag_ServerDownload::UtcSecondsText(Clock::time_point(std::chrono::milliseconds(1999))), "1");
  EXPECT_EQ(ShowAdsFlag_ServerDownload::UtcSecondsText(Clock::time_point(std::chrono::seconds(-5))), "0");
  EXPECT_EQ(ShowAdsFlag_ServerDownload::UtcSecondsText(Clock::time_point(std::chrono::seconds(1700000000))),
            "1700000000");

  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  for (const Case& c :
       {Case{"30", 30}, Case{" 45 ", 45}, Case{"+7", 7}, Case{"-5", -5}, Case{"2147483647", 2147483647},
        Case{"-2147483648", std::numeric_limits<int32_t>::min()}, Case{"2147483648", std::nullopt},
        Case{"99999999999999999999", std::nullopt}, Case{"", std::nullopt}, Case{"12s", std::nullopt},
        Case{"1.5", std::nullopt}, Case{"abc", std::nullopt}, Case{"-", std::nullopt}, Case{"1 2", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ShowAdsFlag_ServerDownload::ParseDelay(c.text), c.value);
  }
}

}  // namespace
}  // namespace tw
