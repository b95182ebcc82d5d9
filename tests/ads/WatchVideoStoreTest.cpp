// The rewarded-video store: slots that pay after their count of watched videos, credited through
// the coin holder's reward hand-off; the error panel offline; the shipped menu's store panel.
#include "ads/WatchVideoStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ShowAdsController.h"
#include "game/flow/Data_Container.h"
#include "platform/sdk/AdSdks.h"
#include "platform/sdk/admob/SimulatedAdmob.h"
#include "platform/sdk/max/SimulatedMax.h"
#include "platform/net/WebService.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneJson.h"
#include "util/PrefsKeys.h"

namespace tw {
namespace {

using test::Comp;
using test::Obj;
using test::SceneOf;

constexpr double kDt = 1.0 / 60.0;

// A coin holder and a store of two slots (3 videos for 500 coins, 1 video for 150), each slot
// with its count, total and reward labels, and an error panel.
class WatchVideoStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Json labels = Json::array();
    for (const char* name : {"Count0", "Count1", "Total0", "Total1", "Reward0", "Reward1"})
      labels.push_back(Obj(name, Json::array({Comp("Text")})));
    Json store = Comp("WatchVideoStore", {{"numberOfvideo", {3, 1}},
                                          {"watchVideoReward", {500, 150}},
                                          {"watchedVideosCountText", {"Labels/Count0", "Labels/Count1"}},
                                          {"TotalWatchVideoText", {"Labels/Total0", "Labels/Total1"}},
                                          {"rewardTextWatchVideo", {"Labels/Reward0", "Labels/Reward1"}},
                                          {"erroPanel", "Error"}});
    ASSERT_TRUE(engine_.scenes().LoadSceneFromJson(
        "Store", SceneOf(Json::array({Obj("Services", Json::array({Comp("Data_Container")})),
                                      Obj("Store", Json::array({store})), Obj("Labels", Json::array(), labels),
                                      Obj("Error", Json::array(), Json::array(), false)}))));
    engine_.Frame(kDt);
    data_ = engine_.FindObjectOfType<Data_Container>();
    store_ = engine_.FindObjectOfType<WatchVideoStore>();
    ASSERT_NE(data_, nullptr);
    ASSERT_NE(store_, nullptr);
    data_->SetCoins(100);
  }

  // A rewarded video for `slot` finished, as the ad network reports it.
  void Watched(int slot) {
    Data_Container::currentRewardedAdId = slot;
    data_->RewardedAdWatched();
  }
  std::string Label(const std::string& name) { return engine_.Find("Labels/" + name)->GetComponent<Text>()->text; }

  Engine engine_;
  Data_Container* data_ = nullptr;
  WatchVideoStore* store_ = nullptr;
};

TEST_F(WatchVideoStoreTest, SlotsPayAtTheirCountAndStartAgain) {
  EXPECT_EQ(Label("Count0"), "0");
  EXPECT_EQ(Label("Total0"), "3");
  EXPECT_EQ(Label("Reward0"), "500 Coins");
  EXPECT_EQ(Label("Reward1"), "150 Coins");

  struct Step {
    int slot;
    int coins;
    std::string count0, count1;
  };
  for (const Step& s : std::vector<Step>{{0, 100, "1", "0"},
                                         {0, 100, "2", "0"},
                                         {1, 250, "2", "0"},  // a slot needing 1 pays on every video
                                         {0, 750, "0", "0"},  // the third video pays slot 0 and resets it
                                         {1, 900, "0", "0"}}) {
    Watched(s.slot);
    EXPECT_EQ(data_->Coins(), s.coins);
    EXPECT_EQ(Label("Count0"), s.count0);
    EXPECT_EQ(Label("Count1"), s.count1);
  }
  EXPECT_EQ(WatchVideoStore::GetWatchedVideo(0), 0);
}

TEST_F(WatchVideoStoreTest, NothingIsCreditedToAStoreSwitchedOffOrASlotItHasNot) {
  Watched(2);  // no such slot
  EXPECT_EQ(WatchVideoStore::GetWatchedVideo(2), 0);
  store_->SetEnabled(false);
  Watched(1);
  Watched(0);
  EXPECT_EQ(data_->Coins(), 100);
  EXPECT_EQ(WatchVideoStore::GetWatchedVideo(0), 0);
  Watched(999);  // the coin rewards are not store slots
  EXPECT_EQ(data_->Coins(), 1100);
}

TEST_F(WatchVideoStoreTest, OfflineTheButtonShowsTheErrorPanelAndAsksForNoVideo) {
  engine_.GetService<WebService>().reachability().SetOverride(false);
  Data_Container::currentRewardedAdId = 999;
  store_->WatchVideoBtnClicked(1);
  ASSERT_NE(store_->erroPanel.Get(), nullptr);
  EXPECT_TRUE(store_->erroPanel->activeSelf());
  EXPECT_EQ(Data_Container::currentRewardedAdId, 999);  // no request was made
}

// The shipped menu: its STORE button opens the store panel, whose slots read their counts, and a
// watch press without an ad network reaches the facade, which shows its no-video panel.
TEST(ShippedStoreTest, TheStoreButtonOpensThePanelAndAWatchPressAsksTheFacade) {
  EngineOptions options;
  options.contentDir = TIDEWATER_CONTENT_DIR;
  Engine engine(std::move(options));
  engine.settings().LoadFile(engine.contentDir() / "settings.json");
  engine.scenes().SetBuildList({"Splash", "Menu", "MainMenu", "VehicleSelect", "GamePlay"});
  engine.prefs().SetInt(PrefsKeys::kNameEnter, 1);  // past the first run's name dialog
  ASSERT_TRUE(engine.scenes().LoadSceneNow("Menu"));
  engine.Frame(kDt);
  GameObject* yes = engine.Find("ConsentCanvas/ConsentPanel/Card/YesButton");
  ASSERT_NE(yes, nullptr);
  ASSERT_TRUE(yes->GetComponent<Button>()->Press());
  for (int i = 0; i < 60 * 6; ++i) engine.Frame(kDt);
  ASSERT_EQ(engine.scenes().activeScene().name, "MainMenu");

  WatchVideoStore* store = WatchVideoStore::Instance();
  ASSERT_NE(store, nullptr);
  ASSERT_NE(store->storeInnerPanel.Get(), nullptr);
  EXPECT_FALSE(store->storeInnerPanel->activeSelf());
  GameObject* storeButton = engine.Find("Canvas/MainMenuPanel/StoreButton");
  ASSERT_NE(storeButton, nullptr);
  ASSERT_TRUE(storeButton->GetComponent<Button>()->Press());
  EXPECT_TRUE(store->storeInnerPanel->activeSelf());
  EXPECT_EQ(engine.Find("Canvas/StorePanel/Slot0/Total")->GetComponent<Text>()->text, "3");

  GameObject* watch = engine.Find("Canvas/StorePanel/Slot1/WatchButton");
  ASSERT_NE(watch, nullptr);
  ASSERT_TRUE(watch->GetComponent<Button>()->Press());
  EXPECT_EQ(Data_Container::currentRewardedAdId, 1);
  // The facade answers with a rewarded ad when a network holds one, else with its no-video panel.
  ShowAdsController* ads = ShowAdsController::Instance();
  ASSERT_NE(ads, nullptr);
  GameObject* notAvailable = ads->adNotAvailableCanvasInstance.Get();
  AdSdks& sdks = AdSdks::Of(engine);
  const bool adShown = (sdks.simulatedMax() && sdks.simulatedMax()->shownAd()) ||
                       (sdks.simulatedAdmob() && sdks.simulatedAdmob()->shownAd());
  EXPECT_TRUE(adShown || (notAvailable && notAvailable->activeSelf()));
  // A finished video for that slot, as a network would report it, pays the slot's 150 coins.
  Data_Container* data = Data_Container::Instance();
  ASSERT_NE(data, nullptr);
  const int32_t before = data->Coins();
  data->RewardedAdWatched();
  EXPECT_EQ(data->Coins(), before + 150);

  store->BackButtonClick();
  EXPECT_FALSE(store->storeInnerPanel->activeSelf());
}

}  // namespace
}  // namespace tw
