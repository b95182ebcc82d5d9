// The MAX mediation debugger as a screen: opened through the SDK, it lists the networks and the
// ad units with their states and last errors, and its Close closes it in the SDK.
#include "platform/adview/MediationDebuggerScreen.h"

#include <gtest/gtest.h>

#include "platform/automation/AutomationServer.h"
#include "platform/net/AdServer.h"
#include "tests/platform/adview/AdViewFixture.h"

namespace tw {
namespace {

class MediationDebuggerScreenTest : public ::testing::Test, public test::AdViewFixture {};

TEST_F(MediationDebuggerScreenTest, TheDebuggerListsTheAdUnitsWithTheirStatesAndLastErrors) {
  InitMax();
  AdServerSettings failing;
  failing.failureStatus = 503;
  Server().SetFormatSettings("rewarded", failing);
  MaxApi().LoadInterstitial(test::kMaxInterstitial);
  MaxApi().LoadRewardedAd(test::kMaxRewarded);
  ASSERT_TRUE(RunUntil([&] {
    const MaxMediationDebuggerReport r = MaxApi().MediationDebugger();
    return r.adUnits.size() == 2 && r.adUnits[0].state != "Loading" && r.adUnits[1].state != "Loading";
  }));
  EXPECT_FALSE(View().debugger().shown());

  // Opened as the settings panel's button does, through the SDK.
  MaxApi().ShowMediationDebugger();
  Frame();
  const MediationDebuggerScreen& screen = View().debugger();
  ASSERT_TRUE(screen.shown());
  EXPECT_EQ(engine.cover(), Engine::Cover::Activity);
  const std::string units = screen.adUnitsText();
  for (const MaxAdUnitInfo& unit : MaxApi().MediationDebugger().adUnits) {
    EXPECT_NE(units.find(unit.adUnit), std::string::npos) << unit.adUnit;
    EXPECT_EQ(unit.adUnit.find("0123456789"), std::string::npos) << "ad units are shown masked";
  }
  EXPECT_NE(units.find("INTER"), std::string::npos);
  EXPECT_NE(units.find("Ready"), std::string::npos);
  EXPECT_NE(units.find("REWARDED"), std::string::npos);
  EXPECT_NE(units.find("Failed"), std::string::npos);
  EXPECT_NE(units.find("last error AdLoadFailed (-5001)"), std::string::npos) << units;
  EXPECT_NE(screen.networksText().find("Google AdMob"), std::string::npos);
  EXPECT_NE(screen.networksText().find("Initialized"), std::string::npos);

  Tap(RectOf(screen.closeButton()));
  Frame();
  EXPECT_FALSE(MaxApi().MediationDebugger().showing);
  EXPECT_FALSE(screen.shown());
  EXPECT_EQ(engine.cover(), Engine::Cover::None);

  // The automation opens it too (while no button reaches the SDK yet) and reads the same units.
  FrameDriver driver(engine, kDt);
  AutomationServer server(engine, driver);
  const Json answer = server.Handle({{"id", 1}, {"cmd", "ads.debugger"}, {"show", true}});
  ASSERT_TRUE(answer.at("ok").get<bool>()) << answer.dump();
  EXPECT_EQ(answer.at("result").at("adUnits").size(), 2u);
  Frame();
  EXPECT_TRUE(screen.shown());
}

}  // namespace
}  // namespace tw
