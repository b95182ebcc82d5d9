/*
 * Checks which analytics services receive an ad event, under what name and with what parameters,
 * when it goes through AdsAnalyticsController. The fixture puts the controller and the services on
 * one object and forces the network state, so results do not depend on the machine's connection.
 * Events are read back from AnalyticsRecord, counting only those after a stored sequence mark.
 * Tests that expect Firebase events first wait for its start, which runs frames and moves the mark
 * past the startup events. Paid impressions are expected at ByteBrew and GameAnalytics but not at
 * Firebase, even when it is ready.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ads/ShowAdsController.h"
#include "platform/log/Log.h"
#include "platform/net/WebService.h"
#include "platform/sdk/analytics/AnalyticsRecord.h"
#include "services/AdsAnalyticsController.h"
#include "services/ByteBrewManager.h"
#include "services/CrashlyticsInit.h"
#include "services/GameAnalyticsController.h"
#include "util/TarnisMainThreadDispatcher.h"

namespace tw {
namespace {

constexpr double kDt = 1.0 / 60.0;
using AdType = AdsAnalyticsController::AdType;
using BannerAdTypes = AdsAnalyticsController::BannerAdTypes;

class AdsAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the components are added, so they never see the machine's real network state.
    engine.GetService<WebService>().reachability().SetOverride(true);
    GameObject* services = engine.CreateGameObject("Services");
    services->AddComponent<TarnisMainThreadDispatcher>();
    ads = services->AddComponent<ShowAdsController>();
    services->AddComponent<GameAnalyticsController>();
    services->AddComponent<ByteBrewManager>();
    services->AddComponent<CrashlyticsInit>();
    analytics = services->AddComponent<AdsAnalyticsController>();
  }
  // Runs frames until Firebase is ready (the check finishes on another thread).
  void WaitForFirebase() {
    // The sleep gives the other thread real time to finish, since engine time advances without
    // waiting. The limit of 5000 rounds, at least 5 s in total, keeps a failed start from hanging
    // the test.
    for (int i = 0; i < 5000 && !CrashlyticsInit::Instance()->app; ++i) {
      engine.Frame(kDt);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(CrashlyticsInit::Instance()->app, nullptr);
    // Taken last, so whatever was sent during the wait stays out of the later queries.
    mark = AnalyticsRecord::Of(engine).lastSeq();
  }
  // Names the service received since the mark.
  std::vector<std::string> Names(const std::string& service) const {
    std::vector<std::string> names;
    // The names keep the order of sending, which the tests compare. The cast is there because the
    // record is looked up through a non-const engine.
    for (const auto& e : AnalyticsRecord::Of(const_cast<Engine&>(engine)).Query(service, mark)) names.push_back(e.name);
    return names;
  }
  // Returns an empty event when nothing was received, so a missing event shows up as a failed
  // comparison rather than a read from an empty list.
  AnalyticsEvent Last(const std::string& service) const {
    auto events = AnalyticsRecord::Of(const_cast<Engine&>(engine)).Query(service, mark);
    return events.empty() ? AnalyticsEvent{} : events.back();
  }
  using Names_ = std::vector<std::string>;

  Engine engine;
  ShowAdsController* ads = nullptr;
  AdsAnalyticsController* analytics = nullptr;
  // Sequence number after which events count; 0 takes in everything since the engine was created.
  // It spans the services, so comparing it with lastSeq shows whether any of them received
  // something.
  int64_t mark = 0;
};

// The enumerator's own name is the event name, so renaming one in AdType changes what the services
// report.
TEST_F(AdsAnalyticsTest, NamedEventReachesAllThreeServicesOnceFirebaseIsReady) {
  WaitForFirebase();
  analytics->AdAnalysis(AdType::mediated_interstitial_adrewarded);
  analytics->AdAnalysis(AdType::admob_interstitial_asrewarded);
  analytics->SendCustomEvent("PlayTime_Minutes_10");
  const Names_ expected{"mediated_interstitial_adrewarded", "admob_interstitial_asrewarded", "PlayTime_Minutes_10"};
  EXPECT_EQ(Names("Firebase"), expected);
  EXPECT_EQ(Names("GameAnalytics"), expected);
  EXPECT_EQ(Names("ByteBrew"), expected);
  EXPECT_EQ(Last("GameAnalytics").params["type"], "design");
}

// WaitForFirebase is left out on purpose: it would run frames and let Firebase start. The mark
// therefore stays 0.
TEST_F(AdsAnalyticsTest, BeforeFirebaseStartsNamedEventsGoToGameAnalyticsAndByteBrewOnly) {
  // No frame has run, so the dependency check's continuation cannot have come back yet.
  ASSERT_EQ(CrashlyticsInit::Instance()->app, nullptr);
  analytics->AdAnalysis(AdType::admob_appopen);
  EXPECT_TRUE(Names("Firebase").empty());
  EXPECT_EQ(Names("GameAnalytics"), Names_{"admob_appopen"});
  EXPECT_EQ(Names("ByteBrew"), Names_{"admob_appopen"});
}

TEST_F(AdsAnalyticsTest, OfflineNothingIsSentOrQueued) {
  WaitForFirebase();
  engine.GetService<WebService>().reachability().SetOverride(false);
  MaxSdkAdInfo max{"max-inter", "INTER", "AppLovin", "", 0.0012};
  AdmobResponseInfo info{"r1", AdmobAdapterResponseInfo{"", "", "AdMob Network", "", "admob-instance"}};
  AdmobAdValue value{1500, "USD", AdmobPrecisionType::Precise};
  analytics->AdAnalysis(AdType::admob_interstitial);
  analytics->AdAnalysis(BannerAdTypes::_first);
  analytics->SendCustomEvent("Session_1_Minutes_1");
  analytics->PaidAdAnalytics("max-inter", &max);
  analytics->PaidAdAnalytics("admob-inter", &info, &value);
  // Coming back online and running a frame gives any queued event the chance to go out, so an
  // unchanged sequence number rules out a queue as well.
  engine.GetService<WebService>().reachability().SetOverride(true);
  engine.Frame(kDt);
  EXPECT_EQ(AnalyticsRecord::Of(engine).lastSeq(), mark);
  // The running revenue total is not touched offline either.
  EXPECT_FALSE(engine.prefs().HasKey("tROASadmob-inter"));
}

// For AdMob the name tells double from single banners; for mediated ones the count is left out and
// only the slot remains. The flags are read at the time of the call, so changing them between
// calls is enough.
TEST_F(AdsAnalyticsTest, BannerEventNamesFollowTheFacadeFlags) {
  struct Case {
    bool mediated;
    ShowAdsController::BannerCountType count;
    BannerAdTypes slot;
    const char* name;
  };
  const Case cases[] = {
      {false, ShowAdsController::BannerCountType::DualBanner, BannerAdTypes::_second, "ad_banner_admob_double_second"},
      {false, ShowAdsController::BannerCountType::SingleBanner, BannerAdTypes::_first, "ad_banner_admob_single_first"},
      {true, ShowAdsController::BannerCountType::DualBanner, BannerAdTypes::_second, "ad_banner_mediated_second"},
      {true, ShowAdsController::BannerCountType::SingleBanner, BannerAdTypes::_first, "ad_banner_mediated_first"},
  };
  for (const Case& c : cases) {
    ads->doShowMediatedBanner = c.mediated;
    ads->bannerCountType = c.count;
    // Moved in each round, so every case sees just its own event.
    mark = AnalyticsRecord::Of(engine).lastSeq();
    analytics->AdAnalysis(c.slot);
    EXPECT_EQ(Names("ByteBrew"), Names_{c.name});
  }
}

TEST_F(AdsAnalyticsTest, MaxPaidImpressionKeepsTheRevenueAsTextAndAsNumber) {
  WaitForFirebase();
  MaxSdkAdInfo info{"max-rewarded-dev", "REWARDED", "AppLovin", "", 0.0012};
  // The first argument has no effect here: unit name and format both come from the info. The null
  // info in the next call sends nothing, which is why exactly one event is expected.
  analytics->PaidAdAnalytics("ignored", &info);
  analytics->PaidAdAnalytics("ignored", nullptr);

  EXPECT_TRUE(Names("Firebase").empty());
  ASSERT_EQ(Names("ByteBrew"), Names_{"ad_impression"});
  // ByteBrew gets each parameter as text, including the revenue. GameAnalytics gets them nested
  // under "fields", with the revenue as a floating-point number.
  Json text = Last("ByteBrew").params;
  EXPECT_EQ(text, (Json{{"ad_platform", "max"},
                        {"ad_source", "AppLovin"},
                        {"ad_unit_name", "max-rewarded-dev"},
                        {"ad_format", "REWARDED"},
                        {"currency", "USD"},
                        {"value", "0.0012"}}));
  ASSERT_EQ(Names("GameAnalytics"), Names_{"ad_impression"});
  Json fields = Last("GameAnalytics").params["fields"];
  ASSERT_TRUE(fields["value"].is_number_float());
  EXPECT_DOUBLE_EQ(fields["value"].get<double>(), 0.0012);
  EXPECT_EQ(fields["currency"], "USD");
  EXPECT_EQ(fields["ad_platform"], "max");
}

// AdMob reports revenue in millionths of a currency unit. The events carry that raw integer, 1500,
// while the stored total for the ad unit is kept in whole units: 1500 / 1,000,000 = 0.0015.
TEST_F(AdsAnalyticsTest, AdmobPaidImpressionInMicroUnitsAndTheRunningTotal) {
  WaitForFirebase();
  AdmobResponseInfo info{"r1", AdmobAdapterResponseInfo{"", "", "AdMob Network", "", "admob-instance-7"}};
  AdmobAdValue value{1500, "EUR", AdmobPrecisionType::Precise};
  analytics->PaidAdAnalytics("ca-app-pub-3940256099942544/1033173712", &info, &value);

  EXPECT_TRUE(Names("Firebase").empty());
  ASSERT_EQ(Names("ByteBrew"), Names_{"ad_impression"});
  // The unit id passed by the caller ends up in ad_format, and ad_unit_name holds the instance
  // name of the loaded adapter.
  EXPECT_EQ(Last("ByteBrew").params, (Json{{"ad_platform", "admob"},
                                           {"ad_source", "admob"},
                                           {"ad_unit_name", "admob-instance-7"},
                                           {"ad_format", "ca-app-pub-3940256099942544/1033173712"},
                                           {"currency", "USD"},
                                           {"value", "1500"}}));
  Json fields = Last("GameAnalytics").params["fields"];
  ASSERT_TRUE(fields["value"].is_number_integer());
  EXPECT_EQ(fields["value"].get<int64_t>(), 1500);

  const std::string key = "tROASca-app-pub-3940256099942544/1033173712";
  EXPECT_EQ(engine.prefs().GetString(key), "0.0015");
  value.value = 9000;  // 0.0015 + 0.009 reaches 0.01: the total starts over
  analytics->PaidAdAnalytics("ca-app-pub-3940256099942544/1033173712", &info, &value);
  // The total starts over at zero; the 0.0005 above the threshold is not carried forward.
  EXPECT_EQ(engine.prefs().GetString(key), "0");

  // Missing pieces send nothing.
  mark = AnalyticsRecord::Of(engine).lastSeq();
  analytics->PaidAdAnalytics("unit", nullptr, &value);
  analytics->PaidAdAnalytics("unit", &info, nullptr);
  EXPECT_EQ(AnalyticsRecord::Of(engine).lastSeq(), mark);
}

// The event and the running total are independent. Without a loaded adapter the event is dropped
// with an error, yet the 2000 micro-units are still added, giving 0.002.
TEST_F(AdsAnalyticsTest, AdmobResponseWithoutLoadedAdapterIsLoggedAndSendsNothing) {
  LogCapture log;
  engine.prefs().SetString("tROASunit", "garbage");
  AdmobResponseInfo info{"r2", std::nullopt};
  AdmobAdValue value{2000, "USD", AdmobPrecisionType::Estimated};
  analytics->PaidAdAnalytics("unit", &info, &value);
  EXPECT_TRUE(Names("ByteBrew").empty());
  EXPECT_TRUE(Names("GameAnalytics").empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "AdMob paid impression failed: the response names no loaded adapter"));
  // The damaged total was logged and counted again from zero.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "stored tROASunit 'garbage' is not a number"));
  EXPECT_EQ(engine.prefs().GetString("tROASunit"), "0.002");
}

// A service that is absent from the scene is a normal state: the others still get the event and no
// error is logged.
TEST_F(AdsAnalyticsTest, MissingServicesAreSkippedSilently) {
  engine.Destroy(engine.FindObjectOfType<ByteBrewManager>());
  engine.Frame(kDt);
  // The mark and the log capture both start after the frame that follows the removal, so only the
  // call below is judged.
  mark = AnalyticsRecord::Of(engine).lastSeq();
  LogCapture log;
  analytics->AdAnalysis(AdType::mediated_rewarded);
  EXPECT_EQ(Names("GameAnalytics"), Names_{"mediated_rewarded"});
  EXPECT_TRUE(Names("ByteBrew").empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace tw
