#include <gtest/gtest.h>

#include "ads/ShowAdsController.h"
#include "platform/automation/AutomationServer.h"
#include "platform/net/WebService.h"
#include "services/ContinuesInternetConnectivityController.h"

namespace tw {
namespace {

// An AdMob adapter that always has an interstitial and counts the ones shown.
class CountingAdmob : public Component, public AdmobAdsNetwork {
 public:
  std::optional<bool> IsAdmobInitialized() const override { return true; }
  bool IsInterstitialAdAvailable() override { return true; }
  bool IsRewardedInterstitialAdAvailable() override { return false; }
  bool IsAppOpenReadyToShow() override { return false; }
  void ShowInterstitialAd() override { ++interstitials; }
  void ShowRewardedInterstitialAd() override {}
  void ShowAppOpenAd() override {}
  void LoadAppOpenAd() override {}
  void RequestBannerAd() override {}
  void ShowBannerAd() override {}
  void HideBannerAd() override {}
  void DestroyBannerAd() override {}
  std::optional<float> BannerViewHeightPixels(int) const override { return std::nullopt; }
  float ScreenPercentage() const override { return 0.0f; }
  void SetAppStateListener(AppStateListener) override {}
  int interstitials = 0;
};

class ConnectivityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reach(true);
    GameObject* services = engine.CreateGameObject("Services");
    ShowAdsController* ads = services->AddComponent<ShowAdsController>();
    ads->showInterstitialAdsFlag = true;
    admob = services->AddComponent<CountingAdmob>();
    screen = engine.CreateGameObject("OfflineScreen");
    screen->SetActive(false);
    watcher = services->AddComponent<ContinuesInternetConnectivityController>();
    watcher->internetConnectivityCanvas = Ref<GameObject>(screen);
  }
  void Reach(bool reachable) { engine.GetService<WebService>().reachability().SetOverride(reachable); }
  // Frames of `dt` until the screen's state becomes `shown`; the count, or -1 after `limit`.
  int FramesUntil(bool shown, double dt = 1.0 / 60, int limit = 2000) {
    for (int i = 1; i <= limit; ++i) {
      engine.Frame(dt);
      if (screen->activeSelf() == shown) return i;
    }
    return -1;
  }

  Engine engine;
  CountingAdmob* admob = nullptr;
  GameObject* screen = nullptr;
  ContinuesInternetConnectivityController* watcher = nullptr;
};

TEST_F(ConnectivityTest, LosingTheNetworkInPlayFreezesUntilItIsBack) {
  FrameDriver driver(engine, 1.0 / 60);
  AutomationServer server(engine, driver);
  ASSERT_TRUE(server.Handle({{"id", 1}, {"cmd", "network"}, {"reachable", false}})["ok"].get<bool>());
  int frames = FramesUntil(true);
  EXPECT_GE(frames, 1);
  EXPECT_LE(frames, 251);  // within one period of 5 / 0.02 frames
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_EQ(watcher->lastTimeScale, 1.0f);

  ASSERT_TRUE(server.Handle({{"id", 2}, {"cmd", "network"}, {"reachable", true}})["ok"].get<bool>());
  frames = FramesUntil(false);
  EXPECT_GE(frames, 249);  // the frozen game still counts frames towards the next check
  EXPECT_LE(frames, 251);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(admob->interstitials, 1);
}

TEST_F(ConnectivityTest, LosingTheNetworkWhilePausedLeavesTheGamePausedAfterwards) {
  Time::SetTimeScale(0.0f);
  engine.Frame(1.0 / 60);
  Reach(false);
  ASSERT_GT(FramesUntil(true), 0);
  EXPECT_EQ(watcher->lastTimeScale, 0.0f);
  Reach(true);
  ASSERT_GT(FramesUntil(false), 0);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_EQ(admob->interstitials, 1);
}

// One engine at a time: the watcher is a single instance across engines.
TEST(ConnectivityPeriodTest, ThePeriodIsAFrameCountWhateverTheFrameRate) {
  // 250 frames: about 8.3 s at 30 fps and 4.2 s at 60 fps.
  int framesAt[2] = {0, 0};
  const double rates[2] = {30.0, 60.0};
  for (int i = 0; i < 2; ++i) {
    Engine local;
    local.GetService<WebService>().reachability().SetOverride(true);
    GameObject* offline = local.CreateGameObject("OfflineScreen");
    offline->SetActive(false);
    auto* w = local.CreateGameObject("Watcher")->AddComponent<ContinuesInternetConnectivityController>();
    w->internetConnectivityCanvas = Ref<GameObject>(offline);
    local.Frame(1.0 / rates[i]);  // the first check counts from here
    local.GetService<WebService>().reachability().SetOverride(false);
    for (int f = 1; f <= 1000 && !offline->activeSelf(); ++f) {
      local.Frame(1.0 / rates[i]);
      framesAt[i] = f;
    }
  }
  EXPECT_EQ(framesAt[0], framesAt[1]);
  EXPECT_GE(framesAt[0], 248);
  EXPECT_LE(framesAt[0], 250);
}

TEST_F(ConnectivityTest, AFlapBetweenTwoChecksChangesNothing) {
  // Run up to just after a check, then drop the network for less than a period.
  watcher->timeCounter = 0.0f;
  Reach(false);
  for (int i = 0; i < 100; ++i) engine.Frame(1.0 / 60);
  Reach(true);
  for (int i = 0; i < 600; ++i) {
    engine.Frame(1.0 / 60);
    ASSERT_FALSE(screen->activeSelf());
  }
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(admob->interstitials, 0);
}

}  // namespace
}  // namespace tw
