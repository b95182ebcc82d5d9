// The vehicle-selection screen on a small scene: stepping, buying, starting the level, the coin
// displays on the coin event, and scene data that does not line up.

#include <gtest/gtest.h>

#include <string>

#include "game/flow/CoinsUpdater.h"
#include "game/flow/Data_Container.h"
#include "game/flow/UpdateCoinBar.h"
#include "game/flow/VehicleSelction.h"
#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneJson.h"
#include "util/PrefsKeys.h"

namespace tw {

// Stands in for the sound manager on the "Sound" object: counts the ids it is asked to play.
class ClickProbe : public Component {
 public:
  // Keeps the ids in call order, so a test can compare the whole list as well as its length.
  std::vector<int> played;
  static void Reflect(TypeBuilder<ClickProbe>& t) { t.Method("PlaySound", &ClickProbe::PlaySound); }
  void PlaySound(int id) { played.push_back(id); }
};
// The screen knows nothing of this type, so its calls arrive by method name; that is why PlaySound
// is reflected and the component registered for use in scene data.
TW_REGISTER_COMPONENT(ClickProbe);

namespace {

// Sixty frames make one simulated second, which the frame limit of the scene-change test counts
// on.
constexpr double kDt = 1.0 / 60.0;

using test::Comp;
using test::Obj;

Json TextComp() { return Comp("Text"); }

// The defaults describe a scene that lines up: a sound object, and three prices for three
// vehicles. A test changes one field to break exactly that part.
struct Layout {
  bool soundObject = true;
  Json prices = Json::array({0, 1500, 3000});
};

// Builds the selection screen as scene data. References are given as object paths such as
// "Display/V1", so a renamed or moved object must also be changed in the fields that point at it.
Json Scene(const Layout& layout) {
  Json objects = Json::array();
  objects.push_back(Obj("Services", Json::array({Comp("Data_Container")})));
  if (layout.soundObject) {
    Json sound = Obj("SoundManager", Json::array({Comp("ClickProbe")}));
    sound["tag"] = "Sound";
    objects.push_back(sound);
  }
  // Only V0 starts visible; the last argument of Obj switches the other two off, which matches a
  // screen that opens on index 0.
  objects.push_back(Obj("Display", Json::array(),
                        Json::array({Obj("V0"), Obj("V1", Json::array(), Json::array(), false),
                                     Obj("V2", Json::array(), Json::array(), false)})));
  objects.push_back(Obj("Play"));
  objects.push_back(Obj("Buy", Json::array(), Json::array({Obj("Label", Json::array({TextComp()}))})));
  // Inactive at first, because its executeInStart would otherwise set off the load as soon as the
  // scene opens. Leaving the screen shows this object, and that starts the load.
  objects.push_back(Obj(
      "Loader", Json::array({Comp("SceneLoader", {{"executeInStart", true}, {"autoLoadNextSceneOnComplete", true}})}),
      Json::array(), false));
  objects.push_back(Obj("CoinBar", Json::array({TextComp(), Comp("UpdateCoinBar", {{"coinsText", "CoinBar"}})})));
  // No text path is given here, unlike the coin bar: the figure shown is the one on the child
  // object, between the two extensions, so 700 coins read "x700 c".
  objects.push_back(Obj("CoinsUpdater",
                        Json::array({Comp("CoinsUpdater", {{"leftExtensionText", "x"}, {"rightExtensionText", " c"}})}),
                        Json::array({Obj("Figure", Json::array({TextComp()}))})));
  objects.push_back(
      Obj("Selection", Json::array({Comp("VehicleSelction", {{"Vehicles", {"Display/V0", "Display/V1", "Display/V2"}},
                                                             {"prices", layout.prices},
                                                             {"i", 2},
                                                             {"playButton", "Play"},
                                                             {"BuyButton", "Buy"},
                                                             {"BuyButtonText", "Buy/Label"},
                                                             {"sceneLoader", "Loader"}})})));
  return Json{{"objects", objects}};
}

class VehicleSelectionTest : public ::testing::Test {
 protected:
  // Preferences that a test wants the screen to see must be set before this call. It may be called
  // again on the same engine: the stored preferences stay, and the selection pointer is fetched
  // anew from the new scene.
  void Open(const Layout& layout = {}) {
    engine.scenes().SetBuildList({"VehicleSelect", "GamePlay", "MainMenu"});
    engine.scenes().LoadSceneFromJson("GamePlay", Json{{"objects", Json::array({Obj("Level")})}});
    engine.scenes().LoadSceneFromJson("MainMenu", Json{{"objects", Json::array({Obj("Menu")})}});
    // Loaded last so that it is the active scene when the test begins; the two small scenes before
    // it only give the loader somewhere to go.
    engine.scenes().LoadSceneFromJson("VehicleSelect", Scene(layout));
    // One frame lets the start code run, so the first vehicle, the buttons and the coin texts are
    // set before a test looks at them.
    engine.Frame(kDt);
    selection = Object("Selection")->GetComponent<VehicleSelction>();
    ASSERT_NE(selection, nullptr);
  }
  // Searches hidden objects too, which the checks on V1 or the loader need. The first match wins
  // and an unknown name gives null, so names must be unique and the helpers below must be given
  // names that exist.
  GameObject* Object(const std::string& name) const {
    for (GameObject* g : engine.AllObjects()) {
      if (g->name() == name) return g;
    }
    return nullptr;
  }
  // Reads the object's own flag; a hidden parent makes no difference here.
  bool Shown(const std::string& name) const { return Object(name)->activeSelf(); }
  int Prefs(const std::string& key) { return engine.prefs().GetInt(key, 0); }
  std::string TextOf(const std::string& name) const { return Object(name)->GetComponent<Text>()->text; }
  // Needs the sound object, so a test that leaves it out of the layout must not call this.
  std::vector<int> Clicks() const { return Object("SoundManager")->GetComponent<ClickProbe>()->played; }
  Engine engine;
  VehicleSelction* selection = nullptr;
};

TEST_F(VehicleSelectionTest, EachOpeningOwnsTheFirstVehicleAndHidesBuyThenALockedOneShowsItsPrice) {
  // Starts from "not owned", so the 1 expected after opening can only have been written by the
  // screen.
  engine.prefs().SetInt("VehicleBuy0", 0);
  Open();
  EXPECT_EQ(Prefs("VehicleBuy0"), 1);
  EXPECT_FALSE(Shown("Buy"));
  EXPECT_TRUE(Shown("Play"));

  selection->ShowNextVehilce();
  EXPECT_EQ(selection->vehicleindex, 1);
  EXPECT_FALSE(Shown("V0"));
  EXPECT_TRUE(Shown("V1"));
  EXPECT_FALSE(Shown("Play"));
  EXPECT_TRUE(Shown("Buy"));
  EXPECT_EQ(TextOf("Label"), "BUY : 1500 $ ");

  selection->ShowPreviousVehilce();
  EXPECT_TRUE(Shown("Play"));
  EXPECT_FALSE(Shown("Buy"));
  // One play of id 0 for each of the two steps; opening the screen adds none.
  EXPECT_EQ(Clicks(), (std::vector<int>{0, 0}));
}

TEST_F(VehicleSelectionTest, BuyingTakesThePriceOnlyWhenTheCoinsReach) {
  struct Case {
    int coins;
    int coinsAfter;
    bool owned;
  };
  // With a price of 1500, 2000 coins leave 500, exactly 1500 is enough and leaves 0, and 1000 buys
  // nothing. The passes share one engine, so coins and ownership are set again before each
  // opening.
  for (const Case& c : {Case{2000, 500, true}, Case{1500, 0, true}, Case{1000, 1000, false}}) {
    SCOPED_TRACE(c.coins);
    engine.prefs().SetInt("Coins", c.coins);
    engine.prefs().SetInt("VehicleBuy1", 0);
    Open();
    selection->ShowNextVehilce();
    // Begins after the step, so that only lines logged by the purchase itself are looked at.
    LogCapture log;
    selection->PurchaseVehicle();
    EXPECT_EQ(Prefs("Coins"), c.coinsAfter);
    EXPECT_EQ(Prefs("VehicleBuy1"), c.owned ? 1 : 0);
    EXPECT_EQ(Shown("Play"), c.owned);
    EXPECT_EQ(Shown("Buy"), !c.owned);
    EXPECT_EQ(log.Contains("Not Enough Coins"), !c.owned);
    // The screen writes the store directly: the displays keep the figure they had.
    EXPECT_EQ(TextOf("CoinBar"), std::to_string(c.coins));
    EXPECT_EQ(TextOf("Figure"), "x" + std::to_string(c.coins) + " c");
    // Switching the bar off and on makes it read the store again: in the first case its text goes
    // from 2000 to 500.
    Object("CoinBar")->SetActive(false);
    Object("CoinBar")->SetActive(true);
    EXPECT_EQ(TextOf("CoinBar"), std::to_string(c.coinsAfter));
  }
}

TEST_F(VehicleSelectionTest, SteppingForwardRaisesTheVehicleLeftByIAndBackLeavesItsPlace) {
  Open();
  const float y0 = Object("V0")->transform().position().y;
  const float y1 = Object("V1")->transform().position().y;
  LogCapture log;
  selection->ShowNextVehilce();
  selection->ShowPreviousVehilce();
  EXPECT_TRUE(Shown("V0"));
  EXPECT_FALSE(Shown("V1"));
  // V0 is left by a forward step and gains 2, and keeps that height when it is shown again. V1 is
  // left by a backward step and stays where it was.
  EXPECT_FLOAT_EQ(Object("V0")->transform().position().y, y0 + 2.0f);
  EXPECT_FLOAT_EQ(Object("V1")->transform().position().y, y1);
  // The log carries the index arrived at: 1 after the forward step, 0 after the one back.
  EXPECT_TRUE(log.Contains("Vehicleindex1"));
  EXPECT_TRUE(log.Contains("Vehicleindex0"));
}

TEST_F(VehicleSelectionTest, StepsPastEitherEndOnlyClick) {
  Open();
  LogCapture log;
  selection->ShowPreviousVehilce();
  EXPECT_EQ(selection->vehicleindex, 0);
  selection->ShowNextVehilce();
  selection->ShowNextVehilce();
  // Measured after arriving at the last vehicle, so the comparison below shows that a refused step
  // does not raise it.
  const float y2 = Object("V2")->transform().position().y;
  selection->ShowNextVehilce();
  EXPECT_EQ(selection->vehicleindex, 2);
  EXPECT_TRUE(Shown("V2"));
  EXPECT_FLOAT_EQ(Object("V2")->transform().position().y, y2);
  // Four presses, of which two move: one is refused at the front and one at the end, yet all four
  // click.
  EXPECT_EQ(Clicks().size(), 4u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(VehicleSelectionTest, PlayStoresTheChoiceAndLoadsGamePlayBackLoadsMainMenu) {
  struct Case {
    bool play;
    const char* scene;
  };
  for (const Case& c : {Case{true, "GamePlay"}, Case{false, "MainMenu"}}) {
    SCOPED_TRACE(c.scene);
    // Reset for each case; otherwise the 2 stored by the play case would still be there and hide
    // whether going back writes a choice.
    engine.prefs().SetInt("SelectedVehicleNum", 0);
    engine.prefs().SetInt("VehicleBuy2", 1);
    Open();
    selection->ShowNextVehilce();
    selection->ShowNextVehilce();
    LogCapture log;
    c.play ? selection->PlayGame() : selection->ShowMainMenu();
    EXPECT_TRUE(Shown("Loader"));
    EXPECT_EQ(Prefs("SelectedVehicleNum"), c.play ? 2 : 0);
    EXPECT_EQ(log.Contains("VehicleSelected2"), c.play);
    // Stops as soon as the active scene changes, or after 360 frames, which is six simulated
    // seconds. If the load never ends, the check below fails and the test does not hang.
    for (int f = 0; f < 60 * 6 && engine.scenes().activeScene().name == "VehicleSelect"; ++f) engine.Frame(kDt);
    EXPECT_EQ(engine.scenes().activeScene().name, c.scene);
  }
}

TEST_F(VehicleSelectionTest, CoinDisplaysFollowTheCoinEventWhileEnabled) {
  Open();
  Data_Container* coins = Data_Container::Instance();
  ASSERT_NE(coins, nullptr);
  const size_t listeners = coins->onCoinsUpdate.listenerCount();
  // One listener for the coin bar and one for the updater.
  EXPECT_EQ(listeners, 2u);
  coins->SetCoins(700);
  EXPECT_EQ(TextOf("CoinBar"), "700");
  EXPECT_EQ(TextOf("Figure"), "x700 c");

  Object("CoinBar")->SetActive(false);
  Object("CoinsUpdater")->SetActive(false);
  // Disabling must remove the listeners, or the 800 set next would still reach the hidden bar.
  EXPECT_EQ(coins->onCoinsUpdate.listenerCount(), 0u);
  coins->SetCoins(800);
  EXPECT_EQ(TextOf("CoinBar"), "700");
  Object("CoinsUpdater")->SetActive(true);
  // No event is raised between enabling and this check, so the updater must have read the current
  // count by itself when it was enabled.
  EXPECT_EQ(TextOf("Figure"), "x800 c");
}

TEST_F(VehicleSelectionTest, MissingSoundObjectAndShortPriceListCostOnlyTheClickAndTheSale) {
  Layout layout;
  layout.soundObject = false;
  // Two prices for three vehicles: index 2 lies past the end of the list.
  layout.prices = Json::array({0, 1500});
  engine.prefs().SetInt("Coins", 5000);
  Open(layout);
  selection->ShowNextVehilce();
  selection->ShowNextVehilce();
  EXPECT_EQ(selection->vehicleindex, 2);
  // A missing price is shown as 0, but it is not a free sale: with 5000 coins at hand the purchase
  // is still refused and logged as an error.
  EXPECT_EQ(TextOf("Label"), "BUY : 0 $ ");
  LogCapture log;
  selection->PurchaseVehicle();
  EXPECT_EQ(Prefs("Coins"), 5000);
  EXPECT_EQ(Prefs("VehicleBuy2"), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no price for vehicle 2"));
}

}  // namespace
}  // namespace tw
