// The autopilot and the offline screen: the game stands still behind it, and the pilot waits for
// the network, as a player would, instead of giving up on the button that the frozen game has not
// shown yet.
#include "app/DemoPilot.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

#include "app/GameSetup.h"
#include "platform/automation/FrameDriver.h"
#include "platform/net/WebService.h"
#include "tests/support/TempFolder.h"

namespace tw {
namespace {

TEST(DemoPilotTest, TheNetworkGoingAsTheLevelIsWonHoldsThePilotUntilItComesBack) {
  test::TempFolder profile;
  CommandLine cl;
  cl.headless = true;
  cl.demo = true;
  cl.dataDir = profile.Path().string();
  std::unique_ptr<Engine> engine = CreateGameEngine(cl);
  FrameDriver driver(*engine, cl.frameSeconds);
  Reachability& network = engine->GetService<WebService>().reachability();
  network.SetOverride(true);
  engine->scenes().LoadScene(engine->scenes().buildList().front());
  // Offline for 40 s of real time from the moment the win dialog opens: its coins count up in game
  // time, so its Next button comes only once the network is back.
  constexpr double kOfflineSeconds = 40.0;
  double backAt = -1.0;
  std::ostringstream out;
  DemoPilot pilot(
      *engine,
      [&] {
        const double now = engine->time().unscaledTime;
        if (backAt < 0.0 && engine->Find("GameplayHUD/Canvas/LevelComplete")) {
          network.SetOverride(false);
          backAt = now + kOfflineSeconds;
        } else if (backAt > 0.0 && now >= backAt) {
          network.SetOverride(true);
          backAt = std::numeric_limits<double>::infinity();
        }
        driver.Step(1);
        return false;
      },
      out);
  EXPECT_EQ(pilot.Run(1, 1), 0) << out.str();
  EXPECT_GT(backAt, 0.0) << "the level was never won";
  EXPECT_NE(out.str().find("offline: the game waits for the network"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("gave up"), std::string::npos) << out.str();
  engine->Shutdown();
}

}  // namespace
}  // namespace tw
