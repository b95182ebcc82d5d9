// A farm mission from outside through the automation protocol, in the second sea: level 9 chosen
// from the level grid, the route sailed to the farm pier, the skipper ashore, the tractor ridden
// and backed onto the plough, the field ploughed until the bar is full (watched through
// `farm.state`), the plough unhitched, the tractor left, and the farmyard finish reached — the
// 450 coins and the level-complete dialog.

#include <gtest/gtest.h>

#include "tests/app/MenuPlayer.h"
#include "tests/support/TempFolder.h"

namespace tw::test {
namespace {

constexpr const char* kHud = "GameplayHUD/Canvas/";
constexpr const char* kFarm = "Level9/Farm/";

class FarmPlayer : public MenuPlayer {
 public:
  using MenuPlayer::MenuPlayer;

  uint64_t FindPath(const std::string& path) {
    Json a = Send({{"cmd", "find"}, {"path", path}});
    return a["ok"] == true && !a["result"].empty() ? a["result"][0]["id"].get<uint64_t>() : 0;
  }
  bool Shown(const std::string& path) { return FindPath(path) != 0; }
  Json Object(uint64_t id) { return Send({{"cmd", "object"}, {"object", id}})["result"]; }
  Json Farm() {
    Json a = Send({{"cmd", "farm.state"}});
    EXPECT_TRUE(a["ok"]) << a.dump();
    return a["result"];
  }
  // Moves the object once no full-screen ad covers the game (it is closed as a player would):
  // under one the game stands still and the move would go unseen by the triggers.
  void MoveTo(uint64_t id, const Json& position) {
    for (int i = 0; i < 60 && Send({{"cmd", "ads.overlay"}})["result"].value("cover", "none") != "none"; ++i) {
      CloseShownAd();
      Advance(0.25);
    }
    Send({{"cmd", "move"}, {"object", id}, {"position", position}});
    Send({{"cmd", "step"}, {"frames", 3}});
  }
  void Step(int frames) { Send({{"cmd", "step"}, {"frames", frames}}); }
  void Advance(double seconds) { Send({{"cmd", "advance"}, {"seconds", seconds}}); }
  void Axis(const char* name, double value) { Send({{"cmd", "axis"}, {"name", name}, {"value", value}}); }
  bool Press(const std::string& path) {
    const uint64_t id = FindPath(path);
    return id && Send({{"cmd", "click"}, {"object", id}})["ok"] == true;
  }
  // Advances in steps of `step` s until `done` holds, at most `seconds`; whether it held.
  template <class F>
  bool AdvanceUntil(F done, double seconds, double step = 0.25) {
    for (double t = 0; t < seconds; t += step) {
      if (done()) return true;
      Advance(step);
    }
    return done();
  }
  int Coins() {
    Json v = Pref("Coins");
    return v.is_number() ? v.get<int>() : 0;
  }
};

TEST(FarmLevelTest, PloughingMissionFromTheLevelButtonToTheCompleteDialog) {
  TempFolder dir;
  FarmPlayer game(dir.Path());
  game.KeepAppOpenAdsOff();
  game.Step(3);
  game.Send({{"cmd", "prefs.set"}, {"key", "unlockLevel"}, {"type", "int"}, {"value", 20}});
  ASSERT_TRUE(game.Click("YesButton"));
  ASSERT_TRUE(game.WaitForScene("MainMenu"));
  if (game.Find("NameDialog")) {
    ASSERT_TRUE(game.Click("OkButton"));
  }
  ASSERT_TRUE(game.Click("Playbtn"));
  ASSERT_TRUE(game.Click("HarbourCoast"));
  ASSERT_TRUE(game.Click("Level9"));
  ASSERT_TRUE(game.WaitForScene("VehicleSelect"));
  ASSERT_TRUE(game.Click("PlayButton"));
  ASSERT_TRUE(game.WaitForScene("GamePlay", 12.0));
  EXPECT_TRUE(game.SceneLoaded("Environment_2"));
  uint64_t play = 0;
  for (int i = 0; i < 60 && !play; ++i, game.Step(1))
    play = game.FindPath(std::string(kHud) + "ObjectiveDialog/Card/Play");
  ASSERT_NE(play, 0u);
  ASSERT_TRUE(game.Send({{"cmd", "click"}, {"object", play}})["ok"]);
  game.Advance(3.5);  // the opening shot

  Json state = game.Farm();
  EXPECT_TRUE(state["farm"]);
  EXPECT_FALSE(state["landed"]);
  EXPECT_FALSE(state["bar"]["shown"]);

  // The route: each checkpoint in turn (fishing stops waited out), then the farm pier.
  const uint64_t boat = game.Send({{"cmd", "find"}, {"tag", "PlayerC"}})["result"][0]["id"].get<uint64_t>();
  const Json chain = game.Send({{"cmd", "get"}, {"component", "checkPoints"}, {"field", "CheckPoints"}})["result"];
  ASSERT_GE(chain.size(), 2u);
  EXPECT_EQ(chain.back()["name"], "Landing");
  auto kinematic = [&] {
    return game.Send(
               {{"cmd", "get"}, {"component", "Rigidbody"}, {"field", "isKinematic"}, {"object", boat}})["result"] ==
           true;
  };
  for (size_t k = 0; k + 1 < chain.size(); ++k) {
    Json p = game.Object(chain[k]["id"].get<uint64_t>())["position"];
    game.MoveTo(boat, {p[0], 0.3, p[2]});
    if (kinematic()) {
      ASSERT_TRUE(game.AdvanceUntil([&] { return !kinematic(); }, 25.0, 1.0)) << "fishing stop " << k;
    }
  }
  Json pier = game.Object(chain.back()["id"].get<uint64_t>())["position"];
  game.MoveTo(boat, {pier[0], 0.3, pier[2]});
  state = game.Farm();
  ASSERT_TRUE(state["landed"]) << state.dump();
  EXPECT_TRUE(state["bar"]["shown"]);
  EXPECT_TRUE(kinematic()) << "the boat is tied up";
  EXPECT_TRUE(game.Shown(std::string(kFarm) + "Farmer"));
  EXPECT_TRUE(game.Shown(std::string(kFarm) + "FarmControls/Joystick"));

  // On foot to the tractor's riding point: only its RIDE button shows.
  const uint64_t farmer = game.FindPath(std::string(kFarm) + "Farmer");
  game.MoveTo(farmer, game.Object(game.FindPath(std::string(kFarm) + "Tractor/RidingPoint"))["position"]);
  ASSERT_TRUE(game.Shown(std::string(kFarm) + "FarmControls/Ride"));
  ASSERT_TRUE(game.Press(std::string(kFarm) + "FarmControls/Ride"));
  game.Advance(1.2);
  state = game.Farm();
  EXPECT_EQ(state["riding"], "Tractor");
  EXPECT_FALSE(game.Shown(std::string(kFarm) + "Farmer")) << "parked on the seat";

  // Backed onto the plough, connected.
  game.Axis("Vertical", -0.7);
  ASSERT_TRUE(game.AdvanceUntil([&] { return game.Shown(std::string(kFarm) + "FarmControls/Connect"); }, 8.0, 0.1));
  game.Axis("Vertical", 0.0);
  ASSERT_TRUE(game.Press(std::string(kFarm) + "FarmControls/Connect"));
  state = game.Farm();
  EXPECT_TRUE(state["tools"][0]["hitched"]) << state.dump();
  EXPECT_EQ(state["tools"][0]["tractor"], "Tractor");

  // Into the field and round in circles there until the bar is full; marks behind the plough.
  const uint64_t tractor = game.FindPath(std::string(kFarm) + "Tractor");
  game.MoveTo(tractor, game.Object(game.FindPath(std::string(kFarm) + "Field"))["position"]);
  game.Axis("Vertical", 1.0);
  game.Axis("Horizontal", 0.7);
  game.Advance(3.0);
  state = game.Farm();
  EXPECT_GT(state["bar"]["value"].get<double>(), 0.0) << state.dump();
  EXPECT_GT(state["marks"].get<int>(), 10);
  ASSERT_TRUE(game.AdvanceUntil([&] { return game.Farm()["bar"]["full"] == true; }, 40.0, 1.0)) << game.Farm().dump();
  game.Advance(0.2);
  EXPECT_TRUE(game.Farm()["finishOpen"]);
  game.Axis("Vertical", 0.0);
  game.Axis("Horizontal", 0.0);
  game.Advance(2.0);

  // Unhitched, off the tractor, on foot to the farmyard finish.
  ASSERT_TRUE(game.Press(std::string(kFarm) + "FarmControls/Disconnect"));
  EXPECT_FALSE(game.Farm()["tools"][0]["hitched"]);
  ASSERT_TRUE(game.Press(std::string(kFarm) + "FarmControls/Unride"));
  game.Advance(1.2);
  state = game.Farm();
  EXPECT_TRUE(state["riding"].is_null()) << state.dump();
  ASSERT_TRUE(game.Object(farmer)["activeInHierarchy"].get<bool>()) << "shown again beside the tractor";
  const int coins = game.Coins();
  game.MoveTo(farmer, game.Object(game.FindPath(std::string(kFarm) + "Finish"))["position"]);
  ASSERT_TRUE(game.AdvanceUntil([&] { return game.Coins() == coins + 450; }, 1.0, 0.05));
  ASSERT_TRUE(game.AdvanceUntil([&] { return game.Shown(std::string(kHud) + "LevelComplete"); }, 3.0, 0.1));
  EXPECT_EQ(game.Pref("unlockLevel"), 20);
  game.Send({{"cmd", "quit"}});
}

}  // namespace
}  // namespace tw::test
