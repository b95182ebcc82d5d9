// The promotional interstitial as the game ships it, over a real server on 127.0.0.1: which game a
// list promotes (never the running app itself), the panel held back until its picture is there,
// the store button closing the panel before the link opens, and the full panel raising it.

#include <atomic>
#include <memory>

#include "tests/ads/CrossPromotionFixture.h"

namespace tw::test {
namespace {

const std::string kFirstLink = "market://details?id=test.first";
const std::string kSecondLink = "market://details?id=test.second";

Json Promotion(const std::string& firstBundle) {
  return Json{{"FirstGameBundleID", firstBundle}, {"Gameurl1", kFirstLink}, {"Gameurl2", kSecondLink}};
}

// List n reads i<n>.json and shows p<n>a.png (first game) or p<n>b.png (second game).
Json Addresses(int list) {
  const std::string n = std::to_string(list);
  return Json{{"serverlink", "i" + n + ".json"},
              {"ChartboostImageLink", "p" + n + "a.png"},
              {"ChartboostSecondImageLink", "p" + n + "b.png"}};
}

class InterstitialTest : public CrossPromotionTest {
 protected:
  void LoadManagers() { Load(Json::array({ManagerOverride(0, Addresses(0)), ManagerOverride(1, Addresses(1))})); }
  // Width of the picture the manager of `list` shows, 0 when none.
  int PictureWidth(int list) {
    const auto texture = Manager(list).ChartboostImage->texture();
    return texture ? texture->width() : 0;
  }
};

TEST_F(InterstitialTest, AListNeverPromotesTheRunningAppButItsSecondGame) {
  // List 0's first game is another app; list 1's is this very app.
  ServeJson("i0.json", Promotion("com.other.game"));
  ServeJson("i1.json", Promotion(kPromoStoreId));
  for (int list : {0, 1}) {
    Serve("p" + std::to_string(list) + "a.png", Png(40));
    Serve("p" + std::to_string(list) + "b.png", Png(80));
  }
  LoadManagers();
  ASSERT_TRUE(RunUntil([&] { return Manager(0).isImageDownloaded && Manager(1).isImageDownloaded; }));
  EXPECT_EQ(Manager(0).GameURL, kFirstLink);
  EXPECT_TRUE(Manager(0).firstChartboostImageFlag);
  EXPECT_EQ(PictureWidth(0), 40);
  EXPECT_EQ(Manager(1).GameURL, kSecondLink);
  EXPECT_FALSE(Manager(1).firstChartboostImageFlag);
  EXPECT_EQ(PictureWidth(1), 80);
  // Nothing shows by itself.
  EXPECT_FALSE(Manager(0).panelShown());
  EXPECT_FALSE(Manager(1).panelShown());
}

TEST_F(InterstitialTest, PanelShowsOnlyOnceItsPictureHasArrived) {
  ServeJson("i0.json", Promotion("com.other.game"));
  Hold("p0a.png", Png(40));
  // List 1's picture fails every time; each show asks for it again and never shows the panel.
  // Shared with the server's thread, which may still answer a request after the test body ends.
  auto failures = std::make_shared<std::atomic<int>>(0);
  ServeJson("i1.json", Promotion("com.other.game"));
  server.Handle("/promo/p1a.png", [failures](const httplib::Request&, httplib::Response& res) {
    ++*failures;
    res.status = 404;
  });
  LoadManagers();
  ChartboostManager& held = Manager(0);
  ASSERT_TRUE(RunUntil([&] { return !held.GameURL.empty() && *failures == 1; }));

  held.showchartBoost();
  RunSeconds(0.5);
  EXPECT_FALSE(held.panelShown());
  Release("p0a.png");
  ASSERT_TRUE(RunUntil([&] { return held.isImageDownloaded; }));
  EXPECT_FALSE(held.panelShown());
  held.showchartBoost();
  EXPECT_TRUE(held.panelShown());

  Manager(1).showchartBoost();
  ASSERT_TRUE(RunUntil([&] { return *failures == 2; }));
  RunSeconds(0.2);
  EXPECT_FALSE(Manager(1).isImageDownloaded);
  Manager(1).showchartBoost();
  EXPECT_FALSE(Manager(1).panelShown());

  // Offline, a show request does nothing at all.
  held.CloseChartBoost();
  SetOnline(false);
  LogCapture log;
  held.showchartBoost();
  EXPECT_FALSE(held.panelShown());
  EXPECT_TRUE(log.Contains("internet is not available"));
}

TEST_F(InterstitialTest, StoreButtonClosesThePanelBeforeTheLinkOpens) {
  ServeJson("i0.json", Promotion("com.other.game"));
  Serve("p0a.png", Png(40));
  // List 1's document never comes; a show request still fetches a picture (the first game's).
  Serve("p1a.png", Png(40));
  LoadManagers();
  ASSERT_TRUE(RunUntil([&] { return Manager(0).isImageDownloaded; }));
  Manager(1).showchartBoost();
  ASSERT_TRUE(RunUntil([&] { return Manager(1).isImageDownloaded; }));
  std::vector<bool> shownAtLaunch;
  onLaunch = [&] { shownAtLaunch.push_back(Manager(0).panelShown() || Manager(1).panelShown()); };

  Manager(0).showchartBoost();
  ASSERT_TRUE(Manager(0).panelShown());
  Manager(0).GoToPlayStore();
  // Without a link of its own, the store button opens the maker's developer page.
  Manager(1).showchartBoost();
  ASSERT_TRUE(Manager(1).panelShown());
  EXPECT_TRUE(Manager(1).GameURL.empty());
  Manager(1).GoToPlayStore();

  EXPECT_EQ(opened, (std::vector<std::string>{Opened(kFirstLink),
                                              "https://play.google.com/store/apps/developer?id=Test+Maker"}));
  EXPECT_EQ(shownAtLaunch, (std::vector<bool>{false, false}));
}

TEST_F(InterstitialTest, TheFullPanelRaisesTheInterstitialOfItsList) {
  for (int list : {0, 1}) {
    ServeJson("i" + std::to_string(list) + ".json", Promotion("com.other.game"));
    Serve("p" + std::to_string(list) + "a.png", Png(40));
  }
  LoadManagers();
  ASSERT_TRUE(RunUntil([&] { return Manager(0).isImageDownloaded && Manager(1).isImageDownloaded; }));
  Hub()->ShowCustomNativePanel(1);
  EXPECT_TRUE(Panel().isActiveAndEnabled());
  EXPECT_TRUE(Manager(1).panelShown());
  EXPECT_FALSE(Manager(0).panelShown());
  Manager(1).CloseChartBoost();
  Panel().gameObject().SetActive(false);
  // A list number other than 0 and 1 keeps the trigger's list.
  Hub()->ShowCustomNativePanel(5);
  EXPECT_TRUE(Manager(1).panelShown());
  EXPECT_FALSE(Manager(0).panelShown());
}

}  // namespace
}  // namespace tw::test
