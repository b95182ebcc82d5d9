// Drives the real executable through the automation protocol, as an outside process would.

#include <gtest/gtest.h>

#include "tests/app/GameProcess.h"
#include "tests/support/TempFolder.h"

namespace tw::test {
namespace {

TEST(AutomationProcessTest, SceneChainPrefsAndErrorsThroughTheProtocol) {
  TempFolder dir;
  {
    GameProcess game(dir.Path());
    Json a = game.SendLine(R"({"id": 1, "cmd": "step", "frames": 3})");
    ASSERT_TRUE(a["ok"]) << a.dump();
    EXPECT_EQ(a["id"], 1);
    EXPECT_EQ(a["result"]["frameCount"], 3);
    // The splash leaves for "Menu" on its first frame.
    a = game.SendLine(R"({"id": 2, "cmd": "scenes"})");
    EXPECT_EQ(a["result"]["active"], "Menu") << a.dump();

    // A fresh profile is asked for ad consent first; answering starts the menu's loader, which
    // holds its screen for 5 s before the main menu takes over.
    a = game.SendLine(
        R"({"id": 30, "cmd": "call", "component": "SetUserAccessValueForAdNetworkds", "method": "SetConsentToYes"})");
    ASSERT_TRUE(a["ok"]) << a.dump();
    a = game.SendLine(R"({"id": 3, "cmd": "advance", "seconds": 6})");
    ASSERT_TRUE(a["ok"]) << a.dump();
    a = game.SendLine(R"({"id": 4, "cmd": "scenes"})");
    EXPECT_EQ(a["result"]["active"], "MainMenu") << a.dump();

    // Services survive the scene change.
    a = game.SendLine(R"({"id": 5, "cmd": "find", "component": "TarnisMainThreadDispatcher"})");
    ASSERT_TRUE(a["ok"]) << a.dump();
    EXPECT_EQ(a["result"].size(), 1u);

    a = game.SendLine(R"({"id": 6, "cmd": "prefs.set", "key": "Coins", "type": "int", "value": 250})");
    EXPECT_TRUE(a["ok"]);
    a = game.SendLine(R"({"id": 7, "cmd": "prefs.get", "key": "Coins", "type": "int"})");
    EXPECT_EQ(a["result"], 250);

    // Nothing a client sends can crash the game.
    for (const char* bad : {"not json", R"([1,2])", R"({"id": 8, "cmd": "nope"})",
                            R"({"id": 9, "cmd": "step", "frames": "many"})", R"({"id": 10, "cmd": "object", "id": 1})",
                            R"({"id": 11, "cmd": "get", "component": "NoSuchType", "field": "x"})",
                            R"({"id": 12, "cmd": "click", "id": 123456789})"}) {
      a = game.SendLine(bad);
      EXPECT_FALSE(a["ok"]) << bad;
      EXPECT_TRUE(a.contains("error")) << bad;
    }
    a = game.SendLine(R"({"id": 13, "cmd": "time"})");
    EXPECT_TRUE(a["ok"]);
    a = game.SendLine(R"({"id": 14, "cmd": "quit"})");
    EXPECT_TRUE(a["ok"]);
    EXPECT_EQ(game.Wait(), 0);
  }
  {
    // The write reached the disk: a new process reads it back.
    GameProcess game(dir.Path());
    Json a = game.SendLine(R"({"id": 1, "cmd": "prefs.get", "key": "Coins", "type": "int"})");
    EXPECT_EQ(a["result"], 250);
  }
}

}  // namespace
}  // namespace tw::test
