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
    // A request nested 60,000 deep once overflowed the stack while its id was echoed.
    const std::string deep = std::string(60000, '[') + std::string(60000, ']');
    for (const std::string& bad :
         {std::string("not json"), std::string(R"([1,2])"), std::string(R"({"id": 8, "cmd": "nope"})"),
          std::string(R"({"id": 9, "cmd": "step", "frames": "many"})"),
          std::string(R"({"id": 10, "cmd": "object", "id": 1})"),
          std::string(R"({"id": 11, "cmd": "get", "component": "NoSuchType", "field": "x"})"),
          std::string(R"({"id": 12, "cmd": "click", "id": 123456789})"), R"({"id": )" + deep + R"(, "cmd": "time"})",
          deep}) {
      a = game.SendLine(bad);
      EXPECT_FALSE(a["ok"]) << bad.substr(0, 80);
      EXPECT_TRUE(a.contains("error")) << bad.substr(0, 80);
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

// What a person looking after a save types: a negative value is a value, not an option.
TEST(AutomationProcessTest, PrefsCommandTakesNegativeValues) {
  TempFolder dir;
  auto run = [&](const std::string& args) {
    std::string command =
        std::string(TIDEWATER_EXE) + " prefs " + args + " --data-dir '" + dir.Path().string() + "' 2>&1";
    std::string output;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buffer[256];
      while (fgets(buffer, sizeof buffer, p)) output += buffer;
      EXPECT_EQ(pclose(p), 0) << command << "\n" << output;
    }
    return output;
  };
  run("set Coins int -5");
  run("set Volume float -0.25");
  EXPECT_EQ(run("get Coins"), "Coins\tint\t-5\n");
  EXPECT_EQ(run("get Volume"), "Volume\tfloat\t-0.25\n");
}

// A setting given on the command line that is not UTF-8 is refused once at start; the game runs on
// with the default and answers as usual.
TEST(AutomationProcessTest, ASettingThatIsNotUtf8IsRefusedAtStart) {
  TempFolder dir;
  GameProcess game(dir.Path(), {"--set", "net.reachable=\xff\xfe"});
  Json a = game.Send({{"cmd", "step"}, {"frames", 30}});
  EXPECT_TRUE(a["ok"]) << a.dump();
  a = game.Send({{"cmd", "network"}});
  EXPECT_TRUE(a["ok"]) << a.dump();
  a = game.Send({{"cmd", "log"}});
  ASSERT_TRUE(a["ok"]);
  int refusals = 0, failures = 0;
  for (const Json& line : a["result"]) {
    const std::string text = line["text"];
    refusals += text.find("is not UTF-8 text; ignored") != std::string::npos;
    failures += text.find("invalid UTF-8") != std::string::npos;
  }
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace tw::test
