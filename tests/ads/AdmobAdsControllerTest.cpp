/*
 * Exercises the AdMob adapter, mostly through the ad facade, on simulated SDKs: start after
 * consent, ad expiry, precedence against MAX, banner layout, payment, offline behaviour and what
 * reaches the log. A typical test changes settings first, loads the scene, waits for both SDKs,
 * opens the gate that lets ads load, and then waits for the ad it needs. Tests that run a table of
 * start conditions build a new scene for each case, because the adapter and the facade keep
 * process-wide static flags that the scene's constructor resets.
 */
#include "ads/AdmobAdsController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/device/Screen.h"
#include "platform/log/Log.h"
#include "platform/sdk/notifications/WallClock.h"
#include "platform/ui/ScreenMetrics.h"
#include "tests/ads/AdNetworkScene.h"

namespace tw {
namespace {

// One AdMob format on: everything else off, so that only what the test asks for loads.
Json Only(std::initializer_list<const char*> switches) {
  // Starting from the full set keeps the prefab names the facade needs; only the four format
  // switches are cleared.
  Json fields = test::AdNetworkScene::AllAdsOn();
  for (const char* s : {"showInterstitialAdsFlag", "showAppOpenAdsFlag", "showRewardedAdsFlag", "showBannerAdsFlag"})
    fields[s] = false;
  for (const char* s : switches) fields[s] = true;
  return fields;
}

// GoogleTest constructs the fixture anew for each test, so the scene's constructor resets the
// static ad flags before each one.
class AdmobAdsControllerTest : public ::testing::Test, public test::AdNetworkScene {
 protected:
  std::vector<ShownBanner> Banners() { return Admob().banners(); }
};

// Consent at start: the game stands still until the form is answered, then runs again whatever
// the answer; when the consent service cannot be reached the game runs again without ads.
TEST(AdmobConsentTest, TheGameStaysPausedUntilTheFormIsAnsweredThenResumes) {
  struct Case {
    const char* status;
    std::optional<bool> answer;  // none: no form comes up
    bool initialises;
    const char* logged;
  };
  // Answering yes and answering no both end as "Obtained" and start the SDKs; only the unknown
  // status, where gathering fails, leaves both networks down.
  for (const Case& c : {Case{"required", true, true, "Google Mobile Ads consent updated: Obtained"},
                        Case{"required", false, true, "Google Mobile Ads consent updated: Obtained"},
                        Case{"unknown", std::nullopt, false, "Failed to gather consent with error: "}}) {
    SCOPED_TRACE(std::string(c.status) + (c.answer ? (*c.answer ? " / yes" : " / no") : ""));
    // A new scene for each case: its constructor empties isAdmobInitialized, which the case before
    // may have left set.
    test::AdNetworkScene scene;
    scene.engine.settings().Set("consent.status", c.status);
    // Capturing starts before Load, so the messages of the very first frame are caught.
    LogCapture log;
    scene.Load(Only({}));
    scene.RunFrames(1);
    EXPECT_TRUE(log.Contains("Google Mobile Ads gathering consent."));
    if (c.answer) {
      ASSERT_TRUE(scene.RunUntil([&] { return scene.Consent().formShowing(); }));
      // Three seconds with the form unanswered must change nothing: time scale stays 0 and neither
      // SDK starts.
      scene.RunFor(3.0);
      EXPECT_EQ(Time::TimeScale(), 0.0f);
      EXPECT_FALSE(AdmobAdsController::isAdmobInitialized.has_value());
      EXPECT_FALSE(scene.Max().IsInitialized());
      ASSERT_TRUE(scene.Consent().AnswerForm(*c.answer));
    }
    // The time scale going back to 1 marks the end of consent gathering, with or without success.
    ASSERT_TRUE(scene.RunUntil([&] { return Time::TimeScale() == 1.0f; }));
    EXPECT_TRUE(log.Contains(c.logged));
    scene.RunFor(1.0);
    // An empty optional does not equal true, so a start that was never begun counts as not
    // initialised here.
    EXPECT_EQ(AdmobAdsController::isAdmobInitialized == true, c.initialises);
    EXPECT_EQ(scene.Max().IsInitialized(), c.initialises);  // MAX waits for the same consent
  }
}

TEST_F(AdmobAdsControllerTest, InitialisesOnceAndNothingLoadsBeforeItIsReady) {
  // Half a second of start-up keeps the SDK pending long enough for the repeated calls below to
  // meet it unfinished.
  Configure([](SimulatedAdmob::Config& c, SimulatedMax::Config&) { c.initLatency = 0.5; });
  Load(Only({"showInterstitialAdsFlag", "showRewardedAdsFlag"}));
  RunFrames(1);
  EXPECT_FALSE(admob->IsInterstitialAdAvailable());
  EXPECT_FALSE(admob->IsRewardedInterstitialAdAvailable());
  admob->InitializeGoogleMobileAds();
  admob->InitializeGoogleMobileAds();
  // The optional has three states: empty before a start or after a failed one, false while the
  // start is under way, true once the SDK is ready.
  EXPECT_EQ(AdmobAdsController::isAdmobInitialized, std::optional<bool>(false));
  EXPECT_FALSE(admob->IsInterstitialAdAvailable());
  // The consent completes meanwhile and asks again; the SDK still starts once.
  ASSERT_TRUE(RunUntil([&] { return AdmobAdsController::isAdmobInitialized == true; }));
  // One call reaches the SDK in spite of the two direct requests and the one that follows consent.
  EXPECT_EQ(Admob().initializeCalls(), 1);
  // The availability queries above were made before the SDK was ready, so they must not have set
  // off a load; the simulation's own request count confirms it from the other side.
  EXPECT_EQ(admob->counters().interstitialLoads + admob->counters().rewardedInterstitialLoads, 0);
  EXPECT_EQ(Admob().requestsSent(), 0u);
}

TEST_F(AdmobAdsControllerTest, AFailedStartIsLoggedAndForgottenSoThatALaterCallTriesAgain) {
  Configure([](SimulatedAdmob::Config& c, SimulatedMax::Config&) { c.initFails = true; });
  LogCapture log;
  Load(Only({}));
  ASSERT_TRUE(RunUntil([&] { return log.Contains(LogLevel::Error, "Google Mobile Ads initialization failed."); }));
  // Emptied, not left at false: false means a start is under way, and a later call would then be
  // ignored.
  EXPECT_FALSE(AdmobAdsController::isAdmobInitialized.has_value());
  RunFor(1.0);
  EXPECT_EQ(Admob().initializeCalls(), 1);  // nothing schedules another try
  Configure([](SimulatedAdmob::Config& c, SimulatedMax::Config&) { c.initFails = false; });
  // The retry comes from this explicit call, after the simulation has been told to succeed.
  admob->InitializeGoogleMobileAds();
  ASSERT_TRUE(RunUntil([&] { return AdmobAdsController::isAdmobInitialized == true; }));
  EXPECT_TRUE(log.Contains("Adapter com.google.android.gms.ads.MobileAds is Ready"));
  EXPECT_TRUE(log.Contains("Google Mobile Ads initialization complete."));
}

TEST_F(AdmobAdsControllerTest, AnAppOpenAdLoadedFourHoursAndAMinuteAgoIsNotShownAndIsReplaced) {
  ShowAdsController::isFirstAppOpenAdShown = true;  // no first app-open ad: this test shows its own
  Load(Only({"showInterstitialAdsFlag", "showAppOpenAdsFlag"}));
  ASSERT_TRUE(StartNetworks());
  OpenGate();
  ASSERT_TRUE(RunUntil([&] { return admob->_appOpenAd != nullptr; }));
  // Holding the pointer keeps the old ad object alive after the adapter drops it, so its state can
  // still be checked below.
  std::shared_ptr<AdmobAppOpenAd> first = admob->_appOpenAd;
  EXPECT_TRUE(admob->IsAppOpenReadyToShow());

  // Moves the device clock by 14,460 s in one step, a minute beyond four hours, so the ad expires
  // without hours of frames being run.
  WallClock::Of(engine).Advance(4 * 3600 + 60);
  LogCapture log;
  admob->ShowAppOpenAd();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "App open ad is not ready yet."));
  // Read after the failed show, so the comparison below counts only the load started by the
  // readiness query.
  const int loads = admob->counters().appOpenLoads;
  // The query is not passive: finding the ad expired, it destroys it and requests a replacement.
  EXPECT_FALSE(admob->IsAppOpenReadyToShow());
  EXPECT_EQ(admob->counters().appOpenLoads, loads + 1);
  EXPECT_FALSE(first->CanShowAd());  // destroyed
  ASSERT_TRUE(RunUntil([&] { return admob->_appOpenAd != nullptr; }));
  // The comparison is sound because `first` still owns its object, so the new ad cannot have been
  // given the same address.
  EXPECT_NE(admob->_appOpenAd, first);
  EXPECT_TRUE(admob->IsAppOpenReadyToShow());
  // With the first app-open ad marked as already shown, the replacement must wait for a request
  // and not appear by itself.
  RunFor(1.0);
  EXPECT_EQ(Showing(Admob()), "");
}

// The first app-open ad of the process: AdMob's at once, unless MAX goes first for app-open ads;
// then AdMob's comes 5 s after its load, and not at all if MAX has shown its own meanwhile.
TEST(AdmobFirstAppOpenTest, WaitsFiveSecondsForMaxWhenMaxGoesFirst) {
  struct Case {
    bool mediated, maxFills;
    const char* admobShowsAfter1s;
    const char* admobShowsAfter6s;
    const char* maxShows;
  };
  // In order: AdMob goes first and shows at once; MAX goes first and fills, so AdMob stays silent;
  // MAX goes first without an ad, so AdMob takes over after its wait.
  for (const Case& c : {Case{false, true, "app_open", "app_open", ""}, Case{true, true, "", "", "app_open"},
                        Case{true, false, "", "app_open", ""}}) {
    SCOPED_TRACE(std::string(c.mediated ? "MAX first" : "AdMob first") + (c.maxFills ? "" : ", MAX has no fill"));
    test::AdNetworkScene scene;
    // Set before Load, so that MAX's very first app-open request already gets the answer without
    // an ad.
    if (!c.maxFills) scene.Serve("max", "app_open", test::AdNetworkScene::Failing(204));
    Json fields = Only({"showInterstitialAdsFlag", "showAppOpenAdsFlag"});
    fields["doShowMediatedAppOpen"] = c.mediated;
    scene.Load(fields);
    ASSERT_TRUE(scene.StartNetworks());
    scene.OpenGate();
    ASSERT_TRUE(scene.RunUntil([&] { return scene.admob->_appOpenAd != nullptr; }));
    if (c.mediated) {
      // MAX's answer comes over loopback in wall time, which a loaded machine can stretch past
      // the five seconds of game time: wait for it with the game's clock standing.
      ASSERT_TRUE(scene.WaitUntil([&] {
        // Any of three outcomes ends the wait: MAX's ad is ready, it is already on screen, or its
        // load has failed.
        return scene.max->IsAppOpenReadyToShow() || scene.Showing(scene.Max()) != "" ||
               scene.max->counters().loadFailures > 0;
      }));
    }
    // The two checks lie on either side of the five-second wait: the first after 1 s, the second
    // after 6 s. Ads stay up until closed, so one shown at the start is still there at the second
    // check.
    scene.RunFor(1.0);
    EXPECT_EQ(scene.Showing(scene.Admob()), c.admobShowsAfter1s);
    scene.RunFor(5.0);
    EXPECT_EQ(scene.Showing(scene.Admob()), c.admobShowsAfter6s);
    EXPECT_EQ(scene.Showing(scene.Max()), c.maxShows);
    // The flag is set whichever network showed the ad.
    EXPECT_TRUE(ShowAdsController::isFirstAppOpenAdShown);
  }
}

TEST_F(AdmobAdsControllerTest, DualBannersOfOneUnitReportBothSlotsAndADestroyThenShowBringsBackTheFirst) {
  // Gives the second banner slot the same unit as the first, so an event cannot be matched to a
  // slot by its unit id.
  engine.settings().Set("ads.admob.bannerId2", "admob-banner-first");
  Load(Only({"showBannerAdsFlag"}));
  // Marked before the networks start, so that no banner event is missed by the counts below.
  Mark();
  ASSERT_TRUE(StartNetworks());
  OpenGate();
  // Lists the positions of banners that are both loaded and visible, sorted so that the order of
  // creation or loading does not matter.
  auto visible = [&] {
    std::vector<std::string> at;
    for (const ShownBanner& b : Banners()) {
      if (b.visible && b.loaded) at.push_back(b.position);
    }
    std::sort(at.begin(), at.end());
    return at;
  };
  ASSERT_TRUE(RunUntil([&] { return visible().size() == 2; }));
  EXPECT_EQ(visible(), (std::vector<std::string>{"TopLeft", "TopRight"}));
  RunFrames(2);
  // Two impressions, each reported for both slots.
  EXPECT_EQ(Count("ad_banner_admob_double_first"), 2);
  EXPECT_EQ(Count("ad_banner_admob_double_second"), 2);
  ASSERT_TRUE(admob->BannerViewHeightPixels(0).has_value());
  // The banner is 50 density-independent pixels high, and one of these is dpi / 160 real pixels:
  // at 440 dpi that makes 137.5.
  EXPECT_FLOAT_EQ(*admob->BannerViewHeightPixels(0), 50.0f * Screen::dpi() / 160.0f);

  f->DestroyBannerAd();
  EXPECT_FALSE(admob->BannerViewHeightPixels(0).has_value());
  f->ShowBannerAd();
  ASSERT_TRUE(RunUntil([&] { return visible().size() == 1; }));
  // Half a second more, so that a second banner arriving late would be noticed.
  RunFor(0.5);
  // The remaining banner is the first slot's, which sits at the top right; the second slot has no
  // height because it was not created again.
  EXPECT_EQ(visible(), (std::vector<std::string>{"TopRight"}));
  EXPECT_FALSE(admob->BannerViewHeightPixels(1).has_value());
}

TEST_F(AdmobAdsControllerTest, TheAdaptiveSingleBannerTakesItsShareOfTheScreenInDensityIndependentPixels) {
  // Size and density are set before the scene loads, so they are in place when the banner's width
  // is worked out.
  ScreenMetrics::Of(engine).SetSize(2400, 1080);
  ScreenMetrics::Of(engine).SetDpi(440.0f);
  Json fields = Only({"showBannerAdsFlag"});
  // Selects the single banner; the two slots of the dual layout would break the count of one
  // below.
  fields["bannerCountType"] = 0;
  Load(fields);
  ASSERT_TRUE(StartNetworks());
  OpenGate();
  // 55 / 100 × 2400 / 440 × 160 = 480.
  EXPECT_EQ(admob->adSize.width, 480);
  EXPECT_EQ(admob->adSize.type, AdmobAdSizeType::AnchoredAdaptive);
  ASSERT_TRUE(RunUntil([&] { return !Banners().empty() && Banners()[0].loaded; }));
  ASSERT_EQ(Banners().size(), 1u);
  EXPECT_EQ(Banners()[0].widthDp, 480);
  EXPECT_EQ(Banners()[0].position, "Top");
}

TEST_F(AdmobAdsControllerTest, AnInterstitialReportsOnCloseAndPaysThenOnlyWhenCountedAsRewarded) {
  Load(Only({"showInterstitialAdsFlag", "showRewardedAdsFlag"}));
  Serve("max", "interstitial", Failing(204));  // AdMob's interstitials only
  ASSERT_TRUE(StartNetworks());
  OpenGate();
  struct Case {
    bool asRewarded;
    const char* event;
    int32_t paid;
  };
  // Both cases run in one scene, so the second also proves that the interstitial requested after
  // the first close can be shown.
  for (const Case& c : {Case{false, "admob_interstitial", 0}, Case{true, "admob_interstitial_asrewarded", 1000}}) {
    SCOPED_TRACE(c.event);
    ASSERT_TRUE(RunUntil([&] { return admob->InterstitialAd() && admob->InterstitialAd()->CanShowAd(); }));
    // Puts both last-shown times at least 30 s into the past whatever the game time is, so the
    // second case does not depend on how recently the first showed its ad.
    f->lastTimeInterstitialAdCalled = f->lastTimeRewardedInterstitialAdCalled = -30.0f;
    Mark();
    // Coins and loads are compared as differences, since the second case starts from what the
    // first left behind.
    const int32_t coins = Coins();
    const int loads = admob->counters().interstitialLoads;
    f->ShowInterstitialAd(true, c.asRewarded);
    ASSERT_EQ(Showing(Admob()), "interstitial");
    RunFrames(3);
    EXPECT_EQ(Coins(), coins);  // nothing is paid while it shows
    ASSERT_TRUE(Admob().CloseShownAd());
    // A few frames let the close callback, its analytics event and the payment go through before
    // they are checked.
    RunFrames(3);
    EXPECT_EQ(Count(c.event), 1);
    EXPECT_EQ(Coins() - coins, c.paid);
    EXPECT_EQ(admob->counters().interstitialLoads, loads + 1);  // the next one is on its way
    std::vector<AnalyticsEvent> paid;
    for (const AnalyticsEvent& e : Events()) {
      if (e.name == "ad_impression") paid.push_back(e);
    }
    // One shown ad must give exactly one paid impression; the assertion also guards the paid[0]
    // reads below.
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].params["ad_platform"], "admob");
    EXPECT_EQ(paid[0].params["ad_source"], "admob");
    EXPECT_EQ(paid[0].params["ad_format"], "admob-interstitial");
    EXPECT_EQ(paid[0].params["currency"], "USD");
    EXPECT_EQ(paid[0].params["value"], "5000");  // micro-units, not divided
    EXPECT_FALSE(paid[0].params["ad_unit_name"].get<std::string>().empty());
  }
  // Two impressions of 5000 micro-units: 0.01 reached, so the running total went back to 0.
  EXPECT_EQ(engine.prefs().GetString("tROASadmob-interstitial", ""), "0");
}

TEST_F(AdmobAdsControllerTest, ARewardedInterstitialsRewardWithNoDataHolderPaysNothingAndFailsNothing) {
  Load(Only({"showInterstitialAdsFlag", "showRewardedAdsFlag"}), /*withDataHolder=*/false);
  Serve("max", "rewarded", Failing(204));
  ASSERT_TRUE(StartNetworks());
  OpenGate();
  ASSERT_TRUE(RunUntil([&] { return admob->rewardedInterstitialAd && admob->rewardedInterstitialAd->CanShowAd(); }));
  RunFor(0.5);
  Mark();
  LogCapture log;
  ASSERT_TRUE(f->ShowRewardedAd(true));
  ASSERT_EQ(Showing(Admob()), "rewarded_interstitial");
  // The scene sets the reward at 0.5 s of showing, so 0.7 s is past it while the ad is still open.
  RunFor(0.7);  // past the reward
  // The adapter counts the reward even though there is no data holder to pay it out.
  EXPECT_EQ(admob->counters().rewards, 1);
  ASSERT_TRUE(Admob().CloseShownAd());
  RunFrames(3);
  EXPECT_EQ(Count("admob_rewarded_interstitial"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // Checks for the key and not for a zero amount, which shows that the coin total was never
  // written at all.
  EXPECT_FALSE(engine.prefs().HasKey("Coins"));
}

TEST_F(AdmobAdsControllerTest, OfflineInterstitialsAreNotRequestedAndAppOpenLoadsFailThroughTheSdk) {
  ShowAdsController::isFirstAppOpenAdShown = true;
  Load(Only({"showInterstitialAdsFlag", "showRewardedAdsFlag"}));
  ASSERT_TRUE(StartNetworks());
  // The connection goes after both SDKs are up but before the gate opens, so the loads the gate
  // would start are covered too.
  SetOnline(false);
  OpenGate();
  LogCapture log;
  EXPECT_FALSE(admob->IsInterstitialAdAvailable());
  EXPECT_FALSE(admob->IsRewardedInterstitialAdAvailable());
  // Zero loads means the adapter itself held the interstitial requests back; they did not reach
  // the SDK and fail there.
  EXPECT_EQ(admob->counters().interstitialLoads + admob->counters().rewardedInterstitialLoads, 0);
  admob->LoadAppOpenAd();
  // The app-open request has no such check: it goes to the SDK, and the failure comes back later
  // through the load callback, hence the wait.
  ASSERT_TRUE(RunUntil([&] { return admob->counters().loadFailures == 1; }));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "App open ad failed to load an ad with error : Code: 2"));
}

// Ids and the SDK key never reach the log in full, nor the mediation debugger's report; a placeholder
// gives one warning at start that names its field.
TEST(AdUnitIdsTest, NoIdIsLoggedInFullAndAPlaceholderWarnsOnceByItsFieldsName) {
  test::AdNetworkScene scene;
  Settings& settings = scene.engine.settings();
  // One field of each network is altered, which is why exactly two warnings are expected below.
  settings.Set("ads.max.interstitialId", "ENTER_INTERSTITIAL_AD_UNIT_ID_HERE");
  settings.Set("ads.admob.bannerId2", "");
  // Capturing begins before Load because the warnings are written at start; the same capture then
  // covers loading, showing and closing.
  LogCapture log;
  scene.Load();
  ASSERT_TRUE(scene.StartNetworks());
  scene.OpenGate();
  ASSERT_TRUE(scene.RunUntil([&] { return scene.Max().IsRewardedAdReady(scene.max->RewardedAdUnitId); }));
  ASSERT_TRUE(scene.f->ShowRewardedAd(false));
  scene.RunFor(1.0);
  scene.Max().CloseShownAd();
  scene.Admob().CloseShownAd();  // the first app-open ad
  scene.RunFor(1.0);
  scene.max->ShowMediationDebugger();
  const MaxMediationDebuggerReport report = scene.Max().MediationDebugger();
  EXPECT_TRUE(report.showing);
  // An empty report would let the comparison at the end pass without checking anything.
  ASSERT_FALSE(report.adUnits.empty());

  std::vector<std::string> warnings;
  for (const LogLine& line : log.Lines()) {
    if (line.level == LogLevel::Warning && line.text.find(" a placeholder") != std::string::npos)
      warnings.push_back(line.text);
  }
  ASSERT_EQ(warnings.size(), 2u);
  // rfind with position 0 looks only at the start of the text, so this is a prefix test: the
  // warning must open with the network and the field's name.
  EXPECT_EQ(warnings[0].rfind("AdMob: _bannerID_2 holds a placeholder", 0), 0u) << warnings[0];
  EXPECT_EQ(warnings[1].rfind("MAX: InterstitialAdUnitId holds a placeholder", 0), 0u) << warnings[1];
  for (const char* key : {"ads.admob.bannerId", "ads.admob.interstitialId", "ads.admob.rewardedInterstitialId",
                          "ads.admob.appOpenId", "ads.max.sdkKey", "ads.max.bannerId", "ads.max.bannerId2",
                          "ads.max.rewardedId", "ads.max.appOpenId", "ads.max.interstitialId"}) {
    // Read back from the settings, so for the interstitial this is the placeholder itself: the
    // warning may name the field but not quote its value.
    const std::string id = settings.GetString(key);
    for (const LogLine& line : log.Lines())
      EXPECT_EQ(line.text.find(id), std::string::npos) << key << ": " << line.text;
    // Report entries are compared as whole texts, so a shortened id passes, while log lines are
    // searched for the full id anywhere in them.
    for (const MaxAdUnitInfo& unit : report.adUnits) EXPECT_NE(unit.adUnit, id) << key;
  }
}

}  // namespace
}  // namespace tw
