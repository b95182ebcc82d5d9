/*
 * Drives the ad layer through the automation server's JSON commands and checks what they change
 * and what they report. The fixture joins an ad scene with a server on the same engine, so a
 * command acts on the very adapters the test inspects directly. One test makes a single format
 * fail, starts the networks and follows the effect into ads.state; the other builds its own engine
 * with the SDKs switched off and expects null for both adapters.
 */
#include <gtest/gtest.h>

#include "ads/NoNetworkAdsAdapter.h"
#include "platform/automation/AutomationServer.h"
#include "platform/automation/FrameDriver.h"
#include "tests/ads/AdNetworkScene.h"

namespace tw {
namespace {

class AdsAutomationTest : public ::testing::Test, public test::AdNetworkScene {
 protected:
  // Returns the whole answer, refusals included; the request comes by value, so adding the id
  // leaves the caller's copy alone.
  Json Ask(Json request) {
    request["id"] = 1;
    return server.Handle(request);
  }
  // EXPECT is used because a gtest ASSERT can't sit in a function that returns a value; after a
  // refused command the test therefore goes on with whatever "result" holds.
  Json Result(Json request) {
    Json answer = Ask(std::move(request));
    EXPECT_EQ(answer["ok"], true) << answer.dump();
    return answer["result"];
  }

  // Order matters: the server is built from the driver, so the driver must be declared first.
  FrameDriver driver{engine, kDt};
  AutomationServer server{engine, driver};
};

TEST_F(AdsAutomationTest, NetworksSetHowTheServerAnswersOneNetworksFormatAndStateShowsTheAdapters) {
  Json fields = AllAdsOn();
  fields["showAppOpenAdsFlag"] = false;
  fields["showBannerAdsFlag"] = false;
  Load(fields);
  // Set before the networks start: MAX interstitials fail, AdMob's do not.
  Json answer =
      Result({{"cmd", "ads.networks"}, {"network", "max"}, {"format", "interstitial"}, {"failureStatus", 503}});
  // A format with settings of its own reports "own" as true; AdMob's interstitial, never set here,
  // reports false below.
  EXPECT_EQ(answer["formats"]["interstitial"]["failureStatus"], 503);
  EXPECT_EQ(answer["formats"]["interstitial"]["own"], true);
  // Without a format the setting belongs to the whole network and comes back under "sdk".
  answer = Result({{"cmd", "ads.networks"}, {"network", "max"}, {"loadLatency", 0.25}});
  EXPECT_EQ(answer["sdk"]["loadLatency"], 0.25);
  Json both = Result({{"cmd", "ads.networks"}});
  EXPECT_EQ(both["server"], true);
  EXPECT_EQ(both["admob"]["formats"]["interstitial"]["failureStatus"], 0);
  EXPECT_EQ(both["admob"]["formats"]["interstitial"]["own"], false);
  EXPECT_TRUE(both["admob"]["formats"].contains("rewarded_interstitial"));
  EXPECT_FALSE(both["max"]["formats"].contains("rewarded_interstitial"));

  ASSERT_TRUE(StartNetworks());
  OpenGate();
  // Waiting for both conditions shows the failure stays with MAX: its interstitial has failed at
  // least once while AdMob's has loaded.
  ASSERT_TRUE(RunUntil([&] { return max->interstitialRetryAttempt >= 1 && admob->interstitialAd; }));
  Json state = Result({{"cmd", "ads.state"}});
  EXPECT_EQ(state["admob"]["isAdmobInitialized"], true);
  EXPECT_EQ(state["admob"]["interstitialLoaded"], true);
  EXPECT_EQ(state["admob"]["counters"]["interstitialLoads"], 1);
  EXPECT_EQ(state["max"]["initialized"], true);
  EXPECT_EQ(state["max"]["isLocallyInitializedFlag"], true);
  // One failed load at least; a slow machine may see the 1 s retry fail too before AdMob loads.
  EXPECT_GE(state["max"]["interstitialRetryAttempt"], 1);
  EXPECT_EQ(state["max"]["interstitialReady"], false);
  EXPECT_GE(state["max"]["counters"]["loadFailures"], 1);

  // Cleared, the format answers as the others again: the next retry (2 s) loads.
  Result({{"cmd", "ads.networks"}, {"network", "max"}, {"format", "interstitial"}, {"clear", true}});
  ASSERT_TRUE(RunUntil([&] { return Result({{"cmd", "ads.state"}})["max"]["interstitialReady"] == true; }));

  // Each request has one thing wrong: an unknown network, a format MAX lacks, a fill rate of 2, a
  // failure status of 302, and text where a number belongs.
  for (const Json& bad :
       {Json{{"cmd", "ads.networks"}, {"network", "unity"}},
        Json{{"cmd", "ads.networks"}, {"network", "max"}, {"format", "rewarded_interstitial"}},
        Json{{"cmd", "ads.networks"}, {"network", "admob"}, {"format", "banner"}, {"fillRate", 2}},
        Json{{"cmd", "ads.networks"}, {"network", "admob"}, {"format", "banner"}, {"failureStatus", 302}},
        Json{{"cmd", "ads.networks"}, {"network", "max"}, {"loadLatency", "soon"}}}) {
    SCOPED_TRACE(bad.dump());
    EXPECT_EQ(Ask(bad)["ok"], false);
  }
}

// "ads.networks": "none" runs the whole ad flow on the no-network adapter: no SDK is ever made,
// so the ad server is never asked.
TEST(AdsSwitchedOffTest, TheNoNetworkAdapterStandsInForBothAdapters) {
  Engine engine;
  engine.settings().Set("ads.networks", "none");
  engine.scenes().LoadSceneFromJson(
      "Menu", test::SceneOf(Json::array({test::Obj(
                  "Services", Json::array({test::Comp("TarnisMainThreadDispatcher"), test::Comp("CoroutineExtensions"),
                                           test::Comp("ShowAdsController", test::AdNetworkScene::AllAdsOn()),
                                           Json{{"type", "ShowAdsFlag_ServerDownload"}, {"enabled", false}},
                                           test::Comp("AdmobAdsController"), test::Comp("ApplovinAdsController")}))})));
  engine.Frame(1.0 / 60);
  ShowAdsController* f = ShowAdsController::Instance();
  ASSERT_NE(f, nullptr);
  EXPECT_NE(dynamic_cast<NoNetworkAdsAdapter*>(f->Admob()), nullptr);
  EXPECT_NE(dynamic_cast<NoNetworkAdsAdapter*>(f->Applovin()), nullptr);
  // The download component is disabled in this scene, so the test raises its flag by hand before
  // asking for the initial ads call.
  ShowAdsFlag_ServerDownload::Instance()->dataDownloadedFromServerFlag = true;
  f->InitialAdsCallForAllNetworks();
  EXPECT_TRUE(f->isInitialAdsCallForAllNetworksAlreadyCalled);
  EXPECT_FALSE(f->ShowRewardedAd(false));
  EXPECT_EQ(engine.FindService<AdSdks>(), nullptr);

  FrameDriver driver{engine, 1.0 / 60};
  AutomationServer server{engine, driver};
  Json state = server.Handle({{"id", 1}, {"cmd", "ads.state"}})["result"];
  // The command still answers without SDK adapters, with null in place of each one's state.
  EXPECT_TRUE(state["admob"].is_null());
  EXPECT_TRUE(state["max"].is_null());
}

}  // namespace
}  // namespace tw
