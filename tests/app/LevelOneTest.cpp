// Level 1 on a fresh profile, from outside through the automation protocol: the objective
// closed, the boat placed through each checkpoint (waiting out every fishing stop) to the finish,
// then the referee's side — the 450 coins at once, the dialog 2 s later, the counters' totals,
// the saved progress, Next to the main menu and the level's analytics.

#include <gtest/gtest.h>

#include "tests/app/MenuPlayer.h"
#include "tests/support/TempFolder.h"

namespace tw::test {
namespace {

constexpr const char* kHud = "GameplayHUD/Canvas/";

class LevelPlayer : public MenuPlayer {
 public:
  using MenuPlayer::MenuPlayer;

  // Id of the active object at that path, or 0.
  uint64_t FindPath(const std::string& path) {
    Json a = Send({{"cmd", "find"}, {"path", path}});
    return a["ok"] == true && !a["result"].empty() ? a["result"][0]["id"].get<uint64_t>() : 0;
  }
  bool ActivePath(const std::string& path) { return FindPath(path) != 0; }
  Json Get(const std::string& component, const std::string& field, uint64_t object = 0) {
    Json r{{"cmd", "get"}, {"component", component}, {"field", field}};
    if (object) r["object"] = object;
    Json a = Send(r);
    EXPECT_TRUE(a["ok"]) << component << "." << field << ": " << a.dump();
    return a["result"];
  }
  Json Position(uint64_t object) { return Send({{"cmd", "object"}, {"object", object}})["result"]["position"]; }
  void Step(int frames) { Send({{"cmd", "step"}, {"frames", frames}}); }
  double Now() { return Send({{"cmd", "time"}})["result"]["time"].get<double>(); }
  // An int preference, 0 while the key is missing.
  int PrefInt(const std::string& key) {
    Json v = Pref(key);
    return v.is_number() ? v.get<int>() : 0;
  }
  bool Kinematic(uint64_t boat) { return Get("Rigidbody", "isKinematic", boat).get<bool>(); }
};

TEST(LevelOneTest, FreshProfileWinsLevelOneThroughEveryCheckpoint) {
  TempFolder dir;
  LevelPlayer game(dir.Path());
  game.KeepAppOpenAdsOff();
  game.Step(3);
  ASSERT_TRUE(game.Click("YesButton"));
  ASSERT_TRUE(game.WaitForScene("MainMenu"));
  if (game.Find("NameDialog")) {
    ASSERT_TRUE(game.Click("OkButton"));
  }
  ASSERT_TRUE(game.Click("Playbtn"));
  ASSERT_TRUE(game.Click("TropicalIsland"));
  ASSERT_TRUE(game.Click("Level1"));
  ASSERT_TRUE(game.WaitForScene("VehicleSelect"));
  ASSERT_TRUE(game.Click("PlayButton"));
  ASSERT_TRUE(game.WaitForScene("GamePlay", 12.0));

  // The objective holds the level almost still until it is closed.
  uint64_t play = 0;
  for (int i = 0; i < 60 && !play; ++i, game.Step(1))
    play = game.FindPath(std::string(kHud) + "ObjectiveDialog/Card/Play");
  ASSERT_NE(play, 0u);
  ASSERT_TRUE(game.Send({{"cmd", "click"}, {"object", play}})["ok"]);
  game.Step(2);
  EXPECT_FALSE(game.ActivePath(std::string(kHud) + "ObjectiveDialog"));
  EXPECT_FLOAT_EQ(game.Send({{"cmd", "time"}})["result"]["timeScale"].get<float>(), 1.0f);
  // The opening shot puts the follow camera and the drive controls away for its 3 s, then ends.
  EXPECT_FALSE(game.ActivePath(std::string(kHud) + "DriveControls"));
  EXPECT_FALSE(game.ActivePath("FollowCamera"));
  EXPECT_TRUE(game.ActivePath("IntroCutScene/Director"));
  game.Send({{"cmd", "advance"}, {"seconds", 3.2}});
  EXPECT_TRUE(game.ActivePath("FollowCamera"));
  EXPECT_FALSE(game.ActivePath("IntroCutScene"));
  EXPECT_TRUE(game.ActivePath(std::string(kHud) + "DriveControls/Controls"))
      << "levels 1-10 are driven with the boat controls";

  uint64_t boat = game.Send({{"cmd", "find"}, {"tag", "PlayerC"}})["result"][0]["id"].get<uint64_t>();
  Json chain = game.Get("checkPoints", "CheckPoints");
  ASSERT_GE(chain.size(), 3u);

  // Every checkpoint but the last (the finish) switches the next one on and retargets the arrow.
  for (size_t k = 0; k + 1 < chain.size(); ++k) {
    const uint64_t checkpoint = chain[k]["id"].get<uint64_t>();
    Json arrow = game.Get("lookAtPointer", "target");
    ASSERT_EQ(arrow["id"], checkpoint) << "the arrow points at checkpoint " << k + 1;
    Json p = game.Position(checkpoint);
    game.Send({{"cmd", "move"}, {"object", boat}, {"position", {p[0], 0.3, p[2]}}});
    game.Step(3);
    EXPECT_FALSE(game.Send({{"cmd", "object"}, {"object", checkpoint}})["result"]["active"].get<bool>());
    EXPECT_EQ(game.Get("lookAtPointer", "target")["id"], chain[k + 1]["id"]);
    // A fishing spot stops the boat for the fisherman's sequence; the next move waits for it.
    if (game.Kinematic(boat)) {
      for (int s = 0; s < 25 && game.Kinematic(boat); ++s) game.Send({{"cmd", "advance"}, {"seconds", 1.0}});
      EXPECT_FALSE(game.Kinematic(boat)) << "the catch at checkpoint " << k + 1 << " released the boat";
    }
  }

  // The plain finish: 450 coins at once, the complete dialog 2 s later.
  const int coinsBefore = game.PrefInt("Coins");
  Json finish = game.Position(chain.back()["id"].get<uint64_t>());
  game.Send({{"cmd", "move"}, {"object", boat}, {"position", {finish[0], 0.3, finish[2]}}});
  double reported = 0.0;
  for (int i = 0; i < 10 && game.PrefInt("Coins") == coinsBefore; ++i) {
    game.Step(1);
    reported = game.Now();
  }
  ASSERT_EQ(game.PrefInt("Coins"), coinsBefore + 450);
  EXPECT_FALSE(game.ActivePath(std::string(kHud) + "LevelComplete"));
  while (game.Now() < reported + 1.9) game.Step(6);
  EXPECT_FALSE(game.ActivePath(std::string(kHud) + "LevelComplete")) << "not before 2 s";
  while (game.Now() < reported + 2.1) game.Step(1);
  EXPECT_TRUE(game.ActivePath(std::string(kHud) + "LevelComplete"));

  // The first win advances the level before the counters read it: they count level 2's rewards.
  EXPECT_EQ(game.Pref("Selected_level"), 2);
  EXPECT_EQ(game.Pref("unlockLevel"), 2);
  // The dialog's interstitial is closed on the way.
  const uint64_t next = game.WaitFor("Next", 20.0);
  ASSERT_NE(next, 0u) << "Next shows once the counters are done";
  const uint64_t dialog = game.FindPath(std::string(kHud) + "LevelComplete");
  const int bonus = game.Get("LevelWin", "levelRewards", dialog)[2].get<int>();
  const int xp = game.Get("LevelWin", "xpRewards", dialog)[2].get<int>();
  EXPECT_EQ(game.PrefInt("Coins"), coinsBefore + 450 + bonus);
  EXPECT_EQ(game.TextOf(game.FindPath(std::string(kHud) + "LevelComplete/Card/BonusRow/Bonus")), std::to_string(bonus));
  EXPECT_EQ(game.TextOf(game.FindPath(std::string(kHud) + "LevelComplete/Card/XpRow/Xp")), std::to_string(xp));
  EXPECT_EQ(game.TextOf(game.FindPath(std::string(kHud) + "LevelComplete/Card/CoinsRow/Coins")),
            std::to_string(coinsBefore + 450 + bonus));

  // The dialog asked for an interstitial as it opened (AdMob first); the simulated ad closes by
  // itself after its display time (the setting ads.simulation.displaySeconds, 5 s).
  const Json shown = game.Send({{"cmd", "ads.state"}})["result"]["admob"]["counters"]["shows"];
  EXPECT_GE(shown.get<int>(), 1) << "the dialog's interstitial";
  game.Send({{"cmd", "advance"}, {"seconds", 5.5}});

  // Next after the first win of level 1 opens the main menu (level 2 is an even level).
  ASSERT_TRUE(game.Send({{"cmd", "click"}, {"object", next}})["ok"]);
  EXPECT_TRUE(game.WaitForScene("MainMenu", 10.0));

  // The level's start and completion reached the analytics record.
  const Json record = game.Send({{"cmd", "analytics"}, {"service", "GameAnalytics"}});
  const Json& events = record["result"]["events"];
  bool started = false, completed = false;
  for (const Json& e : events) {
    if (e["name"] != "progression" || e["params"]["progression03"] != "LevelNo1") continue;
    if (e["params"]["status"] == "Start") started = true;
    if (e["params"]["status"] == "Complete") completed = started;  // and in that order
  }
  EXPECT_TRUE(started) << events.dump();
  EXPECT_TRUE(completed) << events.dump();
  // So did the interstitial's ad event on its close and its paid impression, with the running
  // revenue total kept per ad unit.
  const std::string unit = "ca-app-pub-3940256099942544/1033173712";  // the settings' AdMob interstitial
  bool adEvent = false, paid = false;
  for (const Json& e : events) {
    if (e["name"] == "admob_interstitial") adEvent = true;
    const Json p = e["params"].value("fields", Json::object());  // GameAnalytics' custom fields
    if (e["name"] == "ad_impression" && p.value("ad_platform", "") == "admob" && p.value("ad_format", "") == unit)
      paid = p.value("value", 0) == 5000 && p.value("currency", "") == "USD";
  }
  EXPECT_TRUE(adEvent) << events.dump();
  EXPECT_TRUE(paid) << events.dump();
  EXPECT_EQ(game.Send({{"cmd", "prefs.get"}, {"key", "tROAS" + unit}, {"type", "string"}})["result"], "0.005");
  game.Send({{"cmd", "quit"}});
}

}  // namespace
}  // namespace tw::test
