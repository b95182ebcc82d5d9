// The first launch through the menus as a player goes, driven through the automation protocol
// from outside: consent, the main menu, environment and level, buying a boat, and the level loading.

#include <gtest/gtest.h>

#include "tests/app/GameProcess.h"

namespace tw::test {
namespace {

// The game driven as a player would: find by name, press, wait for scenes.
class MenuPlayer : public GameProcess {
 public:
  using GameProcess::GameProcess;

  // Id of the first active object of that name, or 0.
  uint64_t Find(const std::string& name) {
    Json a = Send({{"cmd", "find"}, {"name", name}});
    return a["ok"] == true && !a["result"].empty() ? a["result"][0]["id"].get<uint64_t>() : 0;
  }
  // Steps frames until an active object of that name exists (at most `seconds` of 1/60 s frames).
  uint64_t WaitFor(const std::string& name, double seconds = 10.0) {
    for (int f = 0; f < static_cast<int>(seconds * 60); f += 6) {
      if (uint64_t id = Find(name)) return id;
      Send({{"cmd", "step"}, {"frames", 6}});
    }
    return Find(name);
  }
  // Presses the button on the active object of that name; the answer's ok.
  bool Click(const std::string& name) {
    uint64_t id = WaitFor(name);
    if (!id) return false;
    Json a = Send({{"cmd", "click"}, {"object", id}});
    EXPECT_TRUE(a["ok"]) << name << ": " << a.dump();
    return a["ok"] == true;
  }
  std::string ActiveScene() { return Send({{"cmd", "scenes"}})["result"]["active"].get<std::string>(); }
  // Advances until `scene` is the active one (at most `seconds`).
  bool WaitForScene(const std::string& scene, double seconds = 8.0) {
    for (double t = 0; t < seconds; t += 0.5) {
      if (ActiveScene() == scene) return true;
      Send({{"cmd", "advance"}, {"seconds", 0.5}});
    }
    return ActiveScene() == scene;
  }
  Json Pref(const std::string& key) { return Send({{"cmd", "prefs.get"}, {"key", key}, {"type", "int"}})["result"]; }
  std::string TextOf(uint64_t id) {
    Json a = Send({{"cmd", "text"}, {"object", id}});
    return a["ok"] == true ? a["result"].get<std::string>() : "";
  }
};

TEST(MenuFlowTest, FreshProfileThroughConsentMenusAndPurchaseToGamePlayLoading) {
  auto dir = FreshDataDir("flow");
  MenuPlayer game(dir);
  game.Send({{"cmd", "step"}, {"frames", 3}});
  ASSERT_EQ(game.ActiveScene(), "Menu");

  // First launch: the consent question, answered yes, then the loader towards the main menu.
  ASSERT_TRUE(game.Click("YesButton"));
  EXPECT_EQ(game.Pref("ConsentValue"), 1);
  ASSERT_TRUE(game.WaitForScene("MainMenu"));

  // First run: the name prompt comes before the title menu.
  if (game.Find("NameDialog")) {
    if (uint64_t field = game.Find("NameField")) game.Send({{"cmd", "set"}, {"component", "InputField"}, {"field", "text"}, {"value", "Ada"}, {"object", field}});
    ASSERT_TRUE(game.Click("OkButton"));
  }
  ASSERT_TRUE(game.Click("Playbtn"));
  ASSERT_TRUE(game.Click("TropicalIsland"));
  EXPECT_EQ(game.Pref("EnvironmentNo"), 0);
  ASSERT_TRUE(game.Click("Level1"));
  EXPECT_EQ(game.Pref("Selected_level"), 1);
  ASSERT_TRUE(game.WaitForScene("VehicleSelect"));

  // The first boat is owned; the second costs 1500 and is bought with coins set in the store.
  EXPECT_EQ(game.Pref("VehicleBuy0"), 1);
  game.Send({{"cmd", "prefs.set"}, {"key", "Coins"}, {"type", "int"}, {"value", 2000}});
  ASSERT_TRUE(game.Click("NextButton"));
  uint64_t buy = game.WaitFor("BuyButton", 1.0);
  ASSERT_NE(buy, 0u);
  EXPECT_EQ(game.Find("PlayButton"), 0u);
  Json label = game.Send({{"cmd", "object"}, {"object", buy}});
  ASSERT_TRUE(label["ok"]) << label.dump();
  uint64_t labelId = label["result"]["children"][0]["id"].get<uint64_t>();
  EXPECT_EQ(game.TextOf(labelId), "BUY : 1500 $ ");
  ASSERT_TRUE(game.Click("BuyButton"));
  EXPECT_EQ(game.Pref("Coins"), 500);
  EXPECT_EQ(game.Pref("VehicleBuy1"), 1);

  ASSERT_TRUE(game.Click("PlayButton"));
  EXPECT_EQ(game.Pref("SelectedVehicleNum"), 1);
  game.Send({{"cmd", "step"}, {"frames", 30}});
  Json loaders = game.Send({{"cmd", "find"}, {"component", "SceneLoader"}});
  ASSERT_TRUE(loaders["ok"]) << loaders.dump();
  bool loadingGamePlay = false;
  for (const Json& o : loaders["result"]) {
    Json target = game.Send({{"cmd", "get"}, {"component", "SceneLoader"}, {"field", "sceneName_s"}, {"object", o["id"]}});
    if (o["activeInHierarchy"] == true && target["result"] == "GamePlay") loadingGamePlay = true;
  }
  EXPECT_TRUE(loadingGamePlay) << loaders.dump();
  EXPECT_EQ(game.ActiveScene(), "VehicleSelect");  // the loading screen holds for 5 s
  EXPECT_TRUE(game.WaitForScene("GamePlay"));
  game.Send({{"cmd", "quit"}});
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tw::test
