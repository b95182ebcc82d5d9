// Full-screen ads as the player sees them: the overlay, its countdown and close button, a click,
// the focus and game time they take, and a rewarded ad closed before it pays.
#include "platform/adview/FullScreenAdOverlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/AutomationServer.h"
#include "platform/device/Application.h"
#include "platform/sdk/admob/AdmobRewardedInterstitialAd.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "tests/platform/adview/AdViewFixture.h"
#include "tests/support/SceneJson.h"

namespace tw {
namespace {

using test::Comp;
using test::Obj;

// Hears the app's pause and focus as the game's components do.
class FocusWatcher : public Component {
 public:
  // One list for the whole process, so it outlives the component and the scene that wrote to it.
  // Whatever earlier tests heard is still in it until LoadGame clears it.
  static std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
  }
  void OnApplicationPause(bool paused) override { Heard().push_back(paused ? "paused" : "resumed"); }
  void OnApplicationFocus(bool focused) override { Heard().push_back(focused ? "focused" : "unfocused"); }
  static void Reflect(TypeBuilder<FocusWatcher>&) {}
};
// Registration lets the scene JSON in LoadGame create this component by its name.
TW_REGISTER_COMPONENT(FocusWatcher);

class FullScreenAdOverlayTest : public ::testing::Test, public test::AdViewFixture {
 protected:
  // The launcher is process-wide and a test's lambda captures its local variables by reference, so
  // it must be removed before another test could call it.
  void TearDown() override { Application::SetLauncher(nullptr); }

  // A game screen: a button filling the middle that counts its presses, and a focus watcher.
  void LoadGame() {
    // Big enough that a tap in the middle of the screen would press it if the overlay let the tap
    // through.
    Json button = Obj("Play", {Comp("RectTransform", {{"sizeDelta", {800, 500}}}), Comp("Image"), Comp("Button")});
    Json scene = {
        {"objects", Json::array({Obj("Canvas", {Comp("Canvas")}, {button}), Obj("Watcher", {Comp("FocusWatcher")})})}};
    ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Game", scene));
    engine.Find("Canvas/Play")->GetComponent<Button>()->AddListener([this] { ++gamePresses; });
    Frame();
    // Cleared after the first frame, so that anything heard while the scene started is not counted
    // by the test.
    FocusWatcher::Heard().clear();
  }

  // Must stay 0 while an ad covers the game.
  int gamePresses = 0;
};

TEST_F(FullScreenAdOverlayTest, AnInterstitialCoversTheGameAndItsCloseButtonAfterTheCountdownClosesItThroughTheSdk) {
  LoadGame();
  std::vector<std::string> launched;
  // Stands in for the system's opener: it records the last argument, which is the link, and
  // reports success, so no browser starts.
  Application::SetLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv.back());
    return true;
  });
  InitAdmob();
  std::shared_ptr<AdmobInterstitialAd> ad = LoadAdmobInterstitial();
  ASSERT_TRUE(ad);
  int clicks = 0, closes = 0;
  ad->onAdClicked.Connect([&] { ++clicks; });
  ad->onAdFullScreenContentClosed.Connect([&] { ++closes; });
  std::vector<ShownFullScreenAd> left;
  // Declared after `left`, so it is destroyed first and the handler cannot write to a vector that
  // is gone.
  ScopedConnection leaving = View().adClosed.Connect([&](const ShownFullScreenAd& a) { left.push_back(a); });

  ad->Show();
  const FullScreenAdOverlay* overlay = WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->ad().sdk, "AdMob");
  EXPECT_EQ(overlay->ad().format, "interstitial");
  EXPECT_EQ(engine.Find("AdView.FullScreenAd/AdBadge/Label")->GetComponent<Text>()->text, "Ad");
  const auto* picture = engine.Find("AdView.FullScreenAd/AdCreative")->GetComponent<RawImage>();
  ASSERT_TRUE(picture->texture());
  EXPECT_EQ(picture->texture()->width(), 480);
  EXPECT_EQ(picture->texture()->height(), 320);
  // The remaining seconds are rounded up: 1.5 s shows as 2, and the 0.1 s left at the later check
  // shows as 1.
  EXPECT_EQ(overlay->countdownText(), "Close in 2");
  EXPECT_FALSE(overlay->closeButtonShown());

  // A tap in the middle lands on the creative, never on the game below: the ad's link opens once.
  Tap(Vector2{640, 360});
  // The repeated tap is deliberate: one click and one launch must come out of two taps.
  Tap(Vector2{640, 360});
  Frame();
  EXPECT_EQ(gamePresses, 0);
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], overlay->ad().creative.clickUrl);
  // rfind with position 0 matches only at the start, so this is a prefix test.
  EXPECT_EQ(launched[0].rfind("http", 0), 0u);

  // The close button, and only it, comes after the countdown; the automation sees it where a tap finds it.
  RunUntil([&] { return Now() >= overlay->ad().shownAt + test::kCloseAfter - 0.1; });
  EXPECT_FALSE(overlay->closeButtonShown());
  EXPECT_EQ(overlay->countdownText(), "Close in 1");
  // Steps from about 0.1 s before the deadline to just past it, so the button is caught both
  // hidden and shown.
  RunFor(0.15);
  ASSERT_TRUE(overlay->closeButtonShown());
  EXPECT_EQ(overlay->countdownText(), "");
  FrameDriver driver(engine, kDt);
  // The server is called directly in the process with the same engine, so its answer can be
  // compared with the overlay's own state.
  AutomationServer server(engine, driver);
  const Json answer = server.Handle({{"id", 1}, {"cmd", "ads.overlay"}});
  ASSERT_TRUE(answer.at("ok").get<bool>()) << answer.dump();
  const Json& shown = answer.at("result").at("fullScreen");
  EXPECT_EQ(shown.at("format"), "interstitial");
  EXPECT_EQ(answer.at("result").at("cover"), "activity");
  const Json& close = shown.at("closeButton");
  EXPECT_TRUE(close.at("shown").get<bool>());
  const Rect closeRect = overlay->closeButtonRect();
  // The automation reports the button's centre, not its corner.
  EXPECT_FLOAT_EQ(close.at("x").get<float>(), closeRect.center().x);
  EXPECT_GT(closeRect.x, 1280 - 120);  // top right
  EXPECT_LT(closeRect.yMax(), 100);

  // The tap only asks the SDK to close. The ad is still shown right after it and goes in the next
  // frame, after which `overlay` must no longer be used.
  Tap(closeRect);
  EXPECT_TRUE(Admob().shownAd().has_value()) << "the SDK takes the ad away at its next frame";
  Frame();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(Admob().shownAd());
  EXPECT_EQ(View().topFullScreenAd(), nullptr);
  EXPECT_EQ(engine.Find("AdView.FullScreenAd"), nullptr);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].format, "interstitial");
  // An interstitial has no reward to lose, so closing it once the button appears is not early and
  // brings no notice.
  EXPECT_FALSE(left[0].ClosedEarly());
  EXPECT_FALSE(View().notice().shown());
  EXPECT_EQ(gamePresses, 0);
}

TEST_F(FullScreenAdOverlayTest, AFullScreenAdPausesTheAppTakesItsFocusAndStopsGameTimeUntilItCloses) {
  LoadGame();
  InitMax();
  int backgrounds = 0;
  // The notifier comes from the AdMob API although the ad is from MAX: no SDK's ad may look like
  // the app leaving the foreground.
  ScopedConnection appState = AdmobApi().AppStateNotifier().appStateChanged.Connect([&](AdmobAppState s) {
    if (s == AdmobAppState::Background) ++backgrounds;
  });
  MaxApi().LoadInterstitial(test::kMaxInterstitial);
  ASSERT_TRUE(RunUntil([&] { return MaxApi().IsInterstitialReady(test::kMaxInterstitial); }));
  const double before = engine.time().time;
  // Shows that game time was running beforehand, so the standstill below is caused by the ad.
  EXPECT_GT(before, 0.0);

  MaxApi().ShowInterstitial(test::kMaxInterstitial);
  ASSERT_NE(WaitForOverlay(), nullptr);
  Frame();
  // The order counts too: the pause is heard before the focus is lost, and on return the resume
  // before the focus.
  EXPECT_EQ(FocusWatcher::Heard(), (std::vector<std::string>{"paused", "unfocused"}));
  EXPECT_TRUE(engine.applicationPaused());
  EXPECT_FALSE(engine.inBackground());
  // Taken after a frame with the ad up. The comparison is exact because game time must not advance
  // at all.
  const double held = engine.time().time;
  RunFor(1.0);
  EXPECT_EQ(engine.time().time, held);
  EXPECT_EQ(engine.time().timeScale, 1.0f) << "the game's own time scale is left alone";

  // Closed as the automation does, straight through the SDK: the overlay follows the SDK.
  ASSERT_TRUE(Max().CloseShownAd());
  ASSERT_TRUE(RunUntil([&] { return View().topFullScreenAd() == nullptr; }));
  RunFor(0.5);
  EXPECT_EQ(FocusWatcher::Heard(), (std::vector<std::string>{"paused", "unfocused", "resumed", "focused"}));
  // Of the 0.5 s run since the close, 0.4 s is required, which leaves room for the frames around
  // the change.
  EXPECT_GT(engine.time().time, held + 0.4);
  EXPECT_EQ(backgrounds, 0) << "an ad of the app's own is not the app going to the background";
}

// The close times sit around the fixture's limits, a close button at 1.5 s and a reward at 2.0 s:
// 1.6 can be closed but is unpaid, 2.2 is past both.
struct EarlyCloseCase {
  const char* sdk;
  double closeAt;  // seconds after the show
  bool paid;
};

class RewardedCloseTest : public FullScreenAdOverlayTest, public ::testing::WithParamInterface<EarlyCloseCase> {};

TEST_P(RewardedCloseTest, ARewardedAdPaysOnlyWhenWatchedToItsEndAndAnEarlyCloseIsToldToThePlayer) {
  const EarlyCloseCase c = GetParam();
  bool rewarded = false;
  std::shared_ptr<AdmobRewardedInterstitialAd> admobAd;
  // Wrapped in a string so that the text is compared and not the two pointers.
  if (std::string(c.sdk) == "AdMob") {
    InitAdmob();
    admobAd = LoadAdmob<AdmobRewardedInterstitialAd>(test::kAdmobRewardedInterstitial,
                                                     [&](auto&&... a) { AdmobApi().LoadRewardedInterstitialAd(a...); });
    ASSERT_TRUE(admobAd);
    // AdMob takes the reward callback with each show, while MAX raises one event for its rewarded
    // ads, so the MAX handler is connected before its ad is loaded.
    admobAd->Show([&](const AdmobReward&) { rewarded = true; });
  } else {
    InitMax();
    MaxApi().rewarded.onAdReceivedReward.Connect(
        [&](const std::string&, const MaxReward&, const MaxSdkAdInfo&) { rewarded = true; });
    MaxApi().LoadRewardedAd(test::kMaxRewarded);
    ASSERT_TRUE(RunUntil([&] { return MaxApi().IsRewardedAdReady(test::kMaxRewarded); }));
    MaxApi().ShowRewardedAd(test::kMaxRewarded);
  }
  const FullScreenAdOverlay* overlay = WaitForOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->countdownText(), "Reward in 2 s");
  RunUntil([&] { return Now() >= overlay->ad().shownAt + c.closeAt; });
  ASSERT_TRUE(overlay->closeButtonShown());
  // At 1.6 s, 0.4 s remain and round up to 1. The close button is there in both cases, since it
  // does not wait for the reward.
  EXPECT_EQ(overlay->countdownText(), c.paid ? "Reward earned" : "Reward in 1 s");
  Tap(overlay->closeButtonRect());
  ASSERT_TRUE(RunUntil([&] { return View().topFullScreenAd() == nullptr; }));
  // Gives a reward that came late, after the overlay went, time to show up before the flag is
  // checked.
  RunFor(0.5);
  EXPECT_EQ(rewarded, c.paid);
  // Paid and notice are opposites: the player is told only when the close cost the reward.
  EXPECT_EQ(View().notice().shown(), !c.paid);
  EXPECT_EQ(View().notice().text(), c.paid ? "" : AdView::kClosedEarlyNotice);
  RunFor(3.0);
  EXPECT_FALSE(View().notice().shown()) << "the notice is short";
}

INSTANTIATE_TEST_SUITE_P(Closes, RewardedCloseTest,
                         ::testing::Values(EarlyCloseCase{"AdMob", 1.6, false}, EarlyCloseCase{"MAX", 1.6, false},
                                           EarlyCloseCase{"MAX", 2.2, true}));

}  // namespace
}  // namespace tw
