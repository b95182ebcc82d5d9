// The first launch through the menus as a player goes, driven through the automation protocol
// from outside: consent, the main menu, environment and level, buying a boat, and the level loading.

#include <gtest/gtest.h>

#include "tests/app/MenuPlayer.h"
#include "tests/support/TempFolder.h"

namespace tw::test {
namespace {

TEST(MenuFlowTest, FreshProfileThroughConsentMenusAndPurchaseToGamePlayLoading) {
  TempFolder dir;
  MenuPlayer game(dir.Path());
  game.KeepAppOpenAdsOff();
  game.Send({{"cmd", "step"}, {"frames", 3}});
  ASSERT_EQ(game.ActiveScene(), "Menu");

  // First launch: the consent question, answered yes, then the loader towards the main menu.
  ASSERT_TRUE(game.Click("YesButton"));
  EXPECT_EQ(game.Pref("ConsentValue"), 1);
  ASSERT_TRUE(game.WaitForScene("MainMenu"));

  // First run: the name prompt comes before the title menu.
  if (game.Find("NameDialog")) {
    if (uint64_t field = game.Find("NameField"))
      game.Send({{"cmd", "set"}, {"component", "InputField"}, {"field", "text"}, {"value", "Ada"}, {"object", field}});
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
    Json target =
        game.Send({{"cmd", "get"}, {"component", "SceneLoader"}, {"field", "sceneName_s"}, {"object", o["id"]}});
    if (o["activeInHierarchy"] == true && target["result"] == "GamePlay") loadingGamePlay = true;
  }
  EXPECT_TRUE(loadingGamePlay) << loaders.dump();
  EXPECT_EQ(game.ActiveScene(), "VehicleSelect");  // the loading screen holds for 5 s
  EXPECT_TRUE(game.WaitForScene("GamePlay"));
  game.Send({{"cmd", "quit"}});
}

TEST(MenuFlowTest, FirstLaunchAsksOneQuestionAtATimeAndRunsTheGameAfterTheLast) {
  TempFolder dir;
  MenuPlayer game(dir.Path(), {"--set", "consent.status=required", "--set", "device.notificationPermission=not-asked"});
  game.KeepAppOpenAdsOff();
  auto formShown = [&] { return game.Send({{"cmd", "ads.overlay"}})["result"]["consentForm"]["shown"] == true; };
  auto permission = [&] { return game.Send({{"cmd", "notifications"}})["result"]["permission"]; };
  auto timeScale = [&] { return game.Send({{"cmd", "time"}})["result"]["timeScale"].get<double>(); };

  // The consent question first, alone, with the game paused.
  ASSERT_NE(game.WaitFor("YesButton", 2), 0u);
  game.Send({{"cmd", "step"}, {"frames", 30}});
  EXPECT_FALSE(formShown());
  EXPECT_EQ(permission(), "not-asked");
  EXPECT_EQ(timeScale(), 0.0);

  // Then the consent SDK's form; the permission still waits.
  ASSERT_TRUE(game.Click("YesButton"));
  for (int f = 0; f < 120 && !formShown(); ++f) game.Send({{"cmd", "step"}});
  ASSERT_TRUE(formShown());
  EXPECT_EQ(permission(), "not-asked");
  EXPECT_EQ(timeScale(), 0.0);

  // Then the notification permission, once the form is answered; the game runs after it.
  const Json yes = game.Send({{"cmd", "ads.overlay"}})["result"]["consentForm"]["yes"];
  ASSERT_TRUE(yes.is_object()) << yes.dump();
  ASSERT_TRUE(game.Send({{"cmd", "click"}, {"object", yes["object"]}})["ok"]);
  game.Send({{"cmd", "step"}, {"frames", 10}});
  EXPECT_FALSE(formShown());
  EXPECT_EQ(permission(), "granted");
  EXPECT_EQ(timeScale(), 1.0);
  EXPECT_TRUE(game.WaitForScene("MainMenu"));
  game.Send({{"cmd", "quit"}});
}

}  // namespace
}  // namespace tw::test
