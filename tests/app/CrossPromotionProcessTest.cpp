// The cross-promotion of the shipped game, driven through the automation protocol from outside:
// the feeds and promotional interstitials filled from the development server, the main menu's
// rotating icon, the "more games" panel raising the promotional interstitial, and the gameplay
// panel shown by the server's switch.

#include <gtest/gtest.h>

#include <functional>

#include "tests/app/MenuPlayer.h"
#include "tests/support/TempFolder.h"

namespace tw::test {
namespace {

// The icon whose path ends with `suffix`, or null.
Json IconAt(const Json& state, const std::string& suffix) {
  for (const Json& icon : state["icons"]) {
    const std::string path = icon["path"];
    if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
      return icon;
  }
  return Json();
}

class PromoPlayer : public MenuPlayer {
 public:
  using MenuPlayer::MenuPlayer;

  Json State() { return Send({{"cmd", "promo.state"}})["result"]; }
  // Steps frames, giving the game's downloads real time, until `done` holds for the state.
  bool WaitForState(const std::function<bool(const Json&)>& done, int attempts = 400) {
    for (int i = 0; i < attempts; ++i) {
      if (done(State())) return true;
      CloseShownAd();  // an ad over the menu stops its game time, and the icons with it
      Send({{"cmd", "step"}, {"frames", 6}});
      LetOthersRun(5);
    }
    return done(State());
  }
  uint64_t ByPath(const std::string& path) {
    Json a = Send({{"cmd", "find"}, {"path", path}});
    return a["ok"] == true && !a["result"].empty() ? a["result"][0]["id"].get<uint64_t>() : 0;
  }
  bool ClickPath(const std::string& path) {
    uint64_t id = ByPath(path);
    return id && Send({{"cmd", "click"}, {"object", id}})["ok"] == true;
  }
};

bool AllArrived(const Json& pictures) {
  for (const Json& p : pictures)
    if (p["arrived"] != true) return false;
  return !pictures.empty();
}

TEST(CrossPromotionProcessTest, FeedsFromTheServerShowInTheMenuThePanelsAndThePlayScreen) {
  TempFolder dir;
  PromoPlayer game(dir.Path(), {"--set", "net.reachable=true"});
  game.KeepAppOpenAdsOff();
  game.Send({{"cmd", "step"}, {"frames", 3}});
  ASSERT_TRUE(game.Click("YesButton"));
  ASSERT_TRUE(game.WaitForScene("MainMenu"));

  // Everything the server holds arrives: the switch, both feeds' pictures, both interstitials.
  ASSERT_TRUE(game.WaitForState([](const Json& s) {
    return s["showCustomNativeAdsFlag"] == true && AllArrived(s["lists"][0]["feed"]["pictures"]) &&
           AllArrived(s["lists"][1]["feed"]["pictures"]) &&
           s["lists"][0]["interstitial"]["isImageDownloaded"] == true &&
           s["lists"][1]["interstitial"]["isImageDownloaded"] == true;
  })) << game.State().dump();
  Json state = game.State();
  const Json& list0 = state["lists"][0];
  EXPECT_EQ(list0["feed"]["names"][1], "Harbour Park");
  EXPECT_EQ(list0["feed"]["pictures"][0]["width"], 256.0);
  EXPECT_EQ(list0["feed"]["pictures"][0]["pixelsPerUnit"], 32.0);
  EXPECT_EQ(list0["interstitial"]["gameUrl"], "market://details?id=com.tidewater.harbourpark");
  // List 1's document names this app first: it promotes its second game.
  EXPECT_EQ(state["lists"][1]["interstitial"]["firstChartboostImageFlag"], false);
  EXPECT_EQ(state["lists"][1]["interstitial"]["gameUrl"], "market://details?id=com.tidewater.riverrafting");

  // First run: the name prompt, then the title menu with its icon turning through the games.
  if (game.Find("NameDialog")) {
    ASSERT_TRUE(game.Click("OkButton"));
  }
  ASSERT_TRUE(
      game.WaitForState([](const Json& s) { return IconAt(s, "MainMenuPanel/CrossPromoIcon")["shown"] == true; }));
  const int first = IconAt(game.State(), "MainMenuPanel/CrossPromoIcon")["shownGame"];
  // Within one turn of the icon (4 s), plus an ad over the menu that is closed on the way.
  ASSERT_TRUE(game.WaitForState(
      [&](const Json& s) { return IconAt(s, "MainMenuPanel/CrossPromoIcon")["shownGame"] != first; }, 150));
  Json icon = IconAt(game.State(), "MainMenuPanel/CrossPromoIcon");
  EXPECT_EQ(icon["shownGame"], first % 5 + 1);  // every picture is there: no game is skipped
  EXPECT_EQ(icon["genaricUrl"], list0["feed"]["links"][icon["shownGame"].get<int>() - 1]);

  // MORE GAMES under the icon: the full panel of list 0, and over it list 0's promotional interstitial.
  ASSERT_TRUE(game.ClickPath("Canvas/MainMenuPanel/CrossPromoIcon/PromoLabel"));
  state = game.State();
  EXPECT_EQ(state["panel"]["active"], true);
  EXPECT_EQ(state["lists"][0]["interstitial"]["panelShown"], true);
  EXPECT_EQ(game.TextOf(game.ByPath("CrossPromotion/MoreGamesPanel/Content/Card/Game2/Name")), "Harbour Park");
  ASSERT_TRUE(game.ClickPath("CrossPromotion/InterstitialPanel0/PromoClose"));
  ASSERT_TRUE(game.ClickPath("CrossPromotion/MoreGamesPanel/Content/PromoClose"));
  state = game.State();
  EXPECT_EQ(state["panel"]["active"], false);
  EXPECT_EQ(state["lists"][0]["interstitial"]["panelShown"], false);

  // In play, the server's switch shows the gameplay panel and its icon turns too.
  ASSERT_TRUE(game.Click("Playbtn"));
  ASSERT_TRUE(game.Click("TropicalIsland"));
  ASSERT_TRUE(game.Click("Level1"));
  ASSERT_TRUE(game.WaitForScene("VehicleSelect"));
  ASSERT_TRUE(game.Click("PlayButton"));
  ASSERT_TRUE(game.WaitForScene("GamePlay", 15.0));
  ASSERT_TRUE(game.WaitForState([](const Json& s) {
    return !s["gameplayPanels"].empty() && s["gameplayPanels"][0]["shown"] == true &&
           IconAt(s, "CrossPromoGameplay/Panel/CrossPromoIcon")["shownGame"] != 0;
  })) << game.State().dump();
  EXPECT_EQ(IconAt(game.State(), "CrossPromoGameplay/Panel/CrossPromoIcon")["listNoToGo"], 1);
  game.Send({{"cmd", "quit"}});
}

}  // namespace
}  // namespace tw::test
