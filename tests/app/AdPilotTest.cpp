// The autopilot's hands on the ads: it waits for a close button (and for a rewarded ad's reward),
// taps it as a finger would, answers a consent form, and says a line per ad closed.
#include "app/AdPilot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdk/ConsentForm.h"
#include "platform/sdk/ConsentInformation.h"
#include "platform/sdk/admob/AdmobRewardedInterstitialAd.h"
#include "tests/platform/adview/AdViewFixture.h"

namespace tw {
namespace {

// Runs the autopilot against the ad fixture's engine, with MAX and AdMob ads and a consent form.
// Each test starts something that covers the game, then lets `Fly` alternate one frame with one
// pilot step until a condition holds or time runs out. The pilot reports through a callback into
// `lines`, so the tests check its wording as well as its state.
class AdPilotTest : public ::testing::Test, public test::AdViewFixture {
 protected:
  AdPilotTest() : pilot(engine, [this](const std::string& line) { lines.push_back(line); }) {}

  // Frames with the pilot's step after each, until `done` or `seconds` of real time.
  template <class P>
  bool Fly(P done, double seconds) {
    const double end = Now() + seconds;
    while (!done() && Now() < end) {
      Frame();
      pilot.Step();
    }
    // Asked again after the loop, so a condition met by the last step before the deadline still
    // counts.
    return done();
  }

  std::vector<std::string> lines;
  // Declared after `lines`, so it is destroyed first and its callback never outlives the vector it
  // appends to.
  AdPilot pilot;
};

TEST_F(AdPilotTest, ThePilotTapsEachCloseButtonOnceItIsThereAndWaitsForARewardFirst) {
  InitMax();
  InitAdmob();
  MaxApi().LoadInterstitial(test::kMaxInterstitial);
  ASSERT_TRUE(RunUntil([&] { return MaxApi().IsInterstitialReady(test::kMaxInterstitial); }));
  MaxApi().ShowInterstitial(test::kMaxInterstitial);
  ASSERT_TRUE(Fly([&] { return pilot.Covered(); }, 1.0));
  // Here running out of time is the pass: `Fly` returns false only if the ad still covers the game
  // 0.1 s short of `kCloseAfter`.
  EXPECT_FALSE(Fly([&] { return !pilot.Covered(); }, test::kCloseAfter - 0.1)) << "no close before its button";
  ASSERT_TRUE(Fly([&] { return !pilot.Covered(); }, 1.0));
  ASSERT_EQ(lines.size(), 1u);
  // `rfind` from position 0 returns 0 only for a prefix; stopping at "1." accepts 1.0 as well as
  // 1.9 seconds.
  EXPECT_EQ(lines[0].rfind("ad closed: interstitial from MAX after 1.", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("(tapped its close button)"), std::string::npos) << lines[0];

  bool rewarded = false;
  auto ad = LoadAdmob<AdmobRewardedInterstitialAd>(test::kAdmobRewardedInterstitial,
                                                   [&](auto&&... a) { AdmobApi().LoadRewardedInterstitialAd(a...); });
  ASSERT_TRUE(ad);
  ad->Show([&](const AdmobReward&) { rewarded = true; });
  ASSERT_TRUE(Fly([&] { return pilot.Covered(); }, 1.0));
  ASSERT_TRUE(Fly([&] { return !pilot.Covered(); }, test::kRewardAfter + 2.0));
  EXPECT_TRUE(rewarded);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("rewarded_interstitial from AdMob"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("reward earned (tapped its close button)"), std::string::npos) << lines[1];
  EXPECT_EQ(pilot.adsClosed(), 2);
}

TEST_F(AdPilotTest, ThePilotAnswersAConsentFormYes) {
  ConsentInformation& consent = ConsentInformation::Of(engine);
  consent.SetRegionStatus(ConsentStatus::Required);
  consent.Update({}, nullptr);
  ASSERT_TRUE(Fly([&] { return consent.status() == ConsentStatus::Required; }, 1.0));
  ConsentForm::LoadAndShowConsentFormIfRequired(engine, nullptr);
  ASSERT_TRUE(Fly([&] { return consent.lastAnswer().has_value(); }, 2.0));
  EXPECT_EQ(consent.lastAnswer(), std::optional<bool>(true));
  // Comparing the whole vector also rules out a second answer or an ad-closed line.
  EXPECT_EQ(lines, (std::vector<std::string>{"consent form: yes"}));
  EXPECT_TRUE(Fly([&] { return !pilot.Covered(); }, 0.5));
}

}  // namespace
}  // namespace tw
