// The rewarded-video store played through the protocol from a fresh profile: the STORE button opens
// the panel, a watch press brings up a rewarded ad, watched to its reward and closed by its button,
// and the slot pays its coins at its count.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/app/MenuPlayer.h"
#include "tests/support/TempFolder.h"

namespace tw::test {
namespace {

class StorePlayer : public MenuPlayer {
 public:
  using MenuPlayer::MenuPlayer;

  Json Store() { return Send({{"cmd", "store.state"}})["result"]; }
  Json Overlay() { return Send({{"cmd", "ads.overlay"}})["result"]; }
  int Coins() {
    Json a = Send({{"cmd", "prefs.get"}, {"key", "Coins"}, {"type", "int"}});
    return a["result"].is_number() ? a["result"].get<int>() : 0;
  }
  uint64_t ByPath(const std::string& path) {
    Json a = Send({{"cmd", "find"}, {"path", path}});
    return a["ok"] == true && !a["result"].empty() ? a["result"][0]["id"].get<uint64_t>() : 0;
  }
  // Either network holds a rewarded ad it can show.
  bool RewardedAdReady() {
    Json state = Send({{"cmd", "ads.state"}})["result"];
    return (state["admob"].is_object() && state["admob"]["rewardedInterstitialLoaded"] == true) ||
           (state["max"].is_object() && state["max"]["rewardedReady"] == true);
  }
  // Steps frames, with real time for the downloads, until `done` holds.
  bool Until(const std::function<bool()>& done, int attempts = 600) {
    for (int i = 0; i < attempts; ++i) {
      if (done()) return true;
      Send({{"cmd", "step"}, {"frames", 6}});
      LetOthersRun(5);
    }
    return done();
  }
};

TEST(StoreProcessTest, AWatchedVideoFromTheStorePaysTheSlotAtItsCount) {
  TempFolder dir;
  StorePlayer game(dir.Path(), {"--set", "net.reachable=true"});
  game.KeepAppOpenAdsOff();
  game.Send({{"cmd", "step"}, {"frames", 3}});
  ASSERT_TRUE(game.Click("YesButton"));
  ASSERT_TRUE(game.WaitForScene("MainMenu"));
  if (game.Find("NameDialog")) {
    ASSERT_TRUE(game.Click("OkButton"));
  }
  ASSERT_TRUE(game.Click("StoreButton"));
  Json store = game.Store();
  ASSERT_EQ(store["open"], true) << store.dump();
  ASSERT_EQ(store["slots"][1]["numberOfvideo"], 1);
  const int reward = store["slots"][1]["watchVideoReward"];
  const int before = game.Coins();

  // Once the networks hold a rewarded ad, the slot's WATCH brings it up. Pressed once: a press
  // while the ad is on its way up would ask for another show and close this one early.
  const uint64_t watch = game.ByPath("Canvas/StorePanel/Slot1/WatchButton");
  ASSERT_NE(watch, 0u);
  ASSERT_TRUE(game.Until([&] { return game.RewardedAdReady(); })) << game.Send({{"cmd", "ads.state"}}).dump();
  ASSERT_TRUE(game.Send({{"cmd", "click"}, {"object", watch}})["ok"]);
  ASSERT_TRUE(game.Until([&] {
    const Json shown = game.Overlay()["fullScreen"];
    return shown.is_object() && shown["reward"].is_object();
  })) << game.Overlay().dump();

  // Watched to its reward, then closed by its button.
  ASSERT_TRUE(game.Until([&] {
    const Json shown = game.Overlay()["fullScreen"];
    return shown.is_object() && shown["reward"]["paid"] == true;
  }));
  ASSERT_TRUE(game.Until([&] { return game.CloseShownAd(); }));
  ASSERT_TRUE(game.Until([&] { return game.Coins() == before + reward; })) << game.Coins() << " from " << before;
  EXPECT_EQ(game.Store()["slots"][1]["watched"], 0);  // a slot needing one video starts again at once
  game.Send({{"cmd", "quit"}});
}

}  // namespace
}  // namespace tw::test
