// Periodic gameplay ads: the countdown before a periodic interstitial on the real adapters, its
// two conditions, and the next-ad widget's seconds and fill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/NextAdTimerUIController.h"
#include "ads/ShowAdsController.h"
#include "ads/ShowAdsPeriodicallyGamePlay.h"
#include "platform/net/WebService.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/ads/AdNetworkScene.h"
#include "tests/support/SceneJson.h"

namespace tw {
namespace {

using test::Comp;
using test::Obj;
using test::SceneOf;

constexpr double kDt = 1.0 / 60.0;

// The facade, the periodic component and the widget with its fill and seconds label. Offline, so
// the periodic component counts nothing by itself while the widget is read.
class NextAdTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.GetService<WebService>().reachability().SetOverride(false);
    Json widget = Obj("Widget", Json::array(),
                      Json::array({Obj("Fill", Json::array({Comp("Image", {{"type", 3}})})),
                                   Obj("Seconds", Json::array({Comp("Text")}))}),
                      false);
    ASSERT_TRUE(engine_.scenes().LoadSceneFromJson(
        "GamePlay",
        SceneOf(Json::array(
            {Obj("Ads", Json::array({Comp("ShowAdsController")})),
             Obj("Periodic", Json::array({Comp("ShowAdsPeriodicallyGamePlay"),
                                          Comp("NextAdTimerUIController", {{"adTimerPanel", "Widget"},
                                                                           {"fillerBar", "Widget/Fill"},
                                                                           {"secondsValueText", "Widget/Seconds"}})})),
             widget}))));
    ads_ = ShowAdsController::Instance();
    periodic_ = ShowAdsPeriodicallyGamePlay::Instance();
    timer_ = engine_.FindObjectOfType<NextAdTimerUIController>();
    ASSERT_TRUE(ads_ && periodic_ && timer_);
    ads_->showInterstitialAdsFlag = true;
    ads_->doShowInGameAds = true;
  }

  // The widget after its next refresh with the counter at `counter` of an interval `interval`.
  std::string SecondsAt(float interval, float counter) {
    ads_->inGameAdsDelayTime = interval;
    periodic_->timeCounterToShowAd = counter;
    timer_->waitTime = 0.0f;
    engine_.Frame(kDt);
    return timer_->secondsValueText->text;
  }

  Engine engine_;
  ShowAdsController* ads_ = nullptr;
  ShowAdsPeriodicallyGamePlay* periodic_ = nullptr;
  NextAdTimerUIController* timer_ = nullptr;
};

TEST_F(NextAdTimerTest, SecondsLeftAreTruncatedPlusThreeAndHeldBetweenZeroAndFiveHundred) {
  struct Case {
    float interval, counter;
    const char* shown;
  };
  for (const Case& c :
       std::vector<Case>{{120, 0, "123 SEC"}, {120, 119.5f, "3 SEC"}, {120, 125, "0 SEC"}, {900, 0, "500 SEC"}}) {
    EXPECT_EQ(SecondsAt(c.interval, c.counter), c.shown) << c.interval << " / " << c.counter;
  }
  EXPECT_TRUE(timer_->adTimerPanel->activeSelf());
  SecondsAt(120, 60);
  EXPECT_FLOAT_EQ(timer_->fillerBar->fillAmount, 0.5f);
}

TEST_F(NextAdTimerTest, RefreshesOncePerSecondAndHidesWhenPeriodicAdsAreOff) {
  SecondsAt(120, 0);
  periodic_->timeCounterToShowAd = 60;
  engine_.Frame(kDt);  // within the second since the last refresh
  EXPECT_EQ(timer_->secondsValueText->text, "123 SEC");
  ads_->doShowInGameAds = false;
  for (int i = 0; i < 61; ++i) engine_.Frame(kDt);
  EXPECT_FALSE(timer_->adTimerPanel->activeSelf());
}

// The ad layer with AdMob holding an interstitial, and the periodic component of the play screen
// with its shipped countdown templates and a label of its own. App-open ads are off so that only
// the periodic interstitial shows.
class PeriodicCountdownTest : public ::testing::Test, public test::AdNetworkScene {
 protected:
  void SetUp() override {
    Json fields = AllAdsOn();
    fields["showAppOpenAdsFlag"] = false;
    fields["showBannerAdsFlag"] = false;
    fields["doShowInGameAds"] = true;
    fields["inGameAdsDelayTime"] = 120.0;
    Load(fields);
    ASSERT_TRUE(StartNetworks());
    OpenGate();
    ASSERT_TRUE(
        RunUntil([&] { return admob->HeldInterstitialState() == AdmobAdsNetwork::HeldInterstitial::Showable; }));
    GameObject* label = engine.CreateGameObject("CountLabel");
    label->AddComponent<Text>();
    GameObject* object = engine.CreateGameObject("Periodic");
    periodic = object->AddComponent<ShowAdsPeriodicallyGamePlay>();
    periodic->doPauseTimeScale = true;
    periodic->canvasBlackAdsPrefab = "BlackAdsCanvas";
    periodic->canvasBlackAds_CounterPrefab_FullScreen = "AdCountdownFullScreen";
    periodic->canvasBlackAds_CounterPrefab_ScreenBottom = "AdCountdownScreenBottom";
    periodic->timeCounterTextComponent = Ref<Text>(label->GetComponent<Text>());
    Frame();
    startedAt = GameTime();
  }

  bool CountingDown() const {
    const GameObject* canvas = periodic->canvasBlackAdsCounterInstantiateObject.Get();
    return canvas && canvas->activeSelf();
  }
  // Frames of `dt` until the countdown shows; the game time then, or a negative one after `limit`.
  float RunUntilCountdown(float limit, double dt = 0.05) {
    while (GameTime() - startedAt < limit) {
      Frame(dt);
      if (CountingDown()) return GameTime() - startedAt;
    }
    return -1.0f;
  }

  ShowAdsPeriodicallyGamePlay* periodic = nullptr;
  float startedAt = 0.0f;
};

TEST_F(PeriodicCountdownTest, CountsDownTwoOneInRealTimeWithTheGamePausedThenAsksForTheInterstitial) {
  const float shownAt = RunUntilCountdown(200.0f);
  // The first frame after 120 s of counted play (counting began a frame before the mark).
  EXPECT_GT(shownAt, 119.95f);
  EXPECT_LT(shownAt, 120.1f);
  EXPECT_EQ(periodic->timeCounterToShowAd, 0.0f);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_EQ(periodic->timeCounterTextComponent->text, "Ad. Will Show in <color=\"red\">2</color> Sec...");

  const double countdownAt = Now();
  RunFor(1.25);
  EXPECT_EQ(periodic->timeCounterTextComponent->text, "Ad. Will Show in <color=\"red\">1</color> Sec...");
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_EQ(Showing(Admob()), "");
  ASSERT_TRUE(RunUntil([&] { return Showing(Admob()) == "interstitial"; }));
  EXPECT_NEAR(Now() - countdownAt, 2.5, 0.1);
  EXPECT_FALSE(CountingDown());
}

TEST_F(PeriodicCountdownTest, AnInterstitialShownElsewhereDelaysTheNextOneByTheInterval) {
  ASSERT_LT(RunUntilCountdown(100.0f), 0.0f);
  f->lastTimeInterstitialAdCalled = ShowAdsController::Now();  // another part showed one at 100 s
  const float shownAt = RunUntilCountdown(300.0f);
  // 120 s after it: the frame that reaches the mark (which may fall on it exactly) or the next.
  EXPECT_GE(shownAt, 219.99f);
  EXPECT_LT(shownAt, 220.2f);
}

}  // namespace
}  // namespace tw
