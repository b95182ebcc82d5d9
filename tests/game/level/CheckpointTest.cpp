/*
 * Small scenes built from JSON check the checkpoint chain, the target counter and two kinds of
 * level finish. Bodies are put in place by hand, the engine is stepped at a fixed rate so that
 * physics notices them, and the results are read from active flags, the arrow's target, the fill
 * bar and the stored coins. Each scene goes through Open and must contain the HUD, since Open
 * closes its objective dialog to let time run. The parking tests build on the same fixture with
 * one shared scene. A reported win is seen as 450 more coins.
 */
#include <gtest/gtest.h>

#include "game/activities/lookAtPointer.h"
#include "game/level/CheckPointController.h"
#include "game/level/Gameplayhud.h"
#include "game/level/checkPoints.h"
#include "game/level/finishpoint.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/RunFor.h"
#include "tests/support/SceneJson.h"

namespace tw {
namespace {

// Fifty steps make one second; the step counts in the timing tests are worked out from this.
constexpr double kStep = 0.02;  // one fixed step per frame

using test::Box;

// The bar and the completion dialog start hidden, so a test that finds them active knows that the
// game code showed them. The fields name the children by path and must follow any renaming.
Json Hud() {
  return {
      {"name", "HUD"},
      {"components",
       Json::array(
           {{{"type", "Gameplayhud"},
             {"fields",
              {{"parkingFiller", "HUD/Bar"}, {"controls", "HUD/Controls"}, {"LevelComplete", "HUD/Complete"}}}}})},
      {"children", Json::array({{{"name", "Bar"},
                                 {"active", false},
                                 {"components", Json::array({{{"type", "Image"}, {"fields", {{"fillAmount", 0.0}}}}})}},
                                {{"name", "Controls"}},
                                {{"name", "Complete"}, {"active", false}}})}};
}

// A body tagged `tag` the tests move by hand (kinematic) or leave to the finish (dynamic).
Json Vehicle(const std::string& name, const std::string& tag, Json position, bool kinematic) {
  // Gravity is off so that the dynamic body, too, stays where a test puts it and does not fall out
  // of the finish.
  return {{"name", name},
          {"tag", tag},
          {"position", position},
          {"components",
           Json::array({{{"type", "Rigidbody"}, {"fields", {{"isKinematic", kinematic}, {"useGravity", false}}}},
                        Box({1, 1, 1}, false)})}};
}

// Also finds inactive objects, such as a checkpoint whose turn has not come or the hidden dialog.
// Returns the first match, or null if there is none.
GameObject* FindAny(Engine& engine, const std::string& name) {
  for (GameObject* g : engine.AllObjects()) {
    if (g->name() == name) return g;
  }
  return nullptr;
}

void Steps(Engine& e, int n) { test::RunFrames(e, n, kStep); }

class CheckpointTest : public ::testing::Test {
 protected:
  // The time scale is static and outlives an engine, so a value left by an earlier test has to be
  // cleared here.
  void SetUp() override { Time::SetTimeScale(1.0f); }
  // Moves `name` to `p` and runs a few steps so the physics sees it.
  void MoveTo(const std::string& name, Vector3 p) {
    FindAny(engine, name)->transform().SetPosition(p);
    // These three steps are 0.06 s of game time, and the timing tests include them in their
    // counts.
    Steps(engine, 3);
  }
  Gameplayhud& hud() { return *engine.FindObjectOfType<Gameplayhud>(); }
  void Open(Json objects) {
    engine.scenes().LoadSceneFromJson("Level", {{"objects", objects}});
    // The start code gets two steps before the dialog is closed, and one more step then runs at
    // normal speed.
    Steps(engine, 2);
    hud().CloseObjectiveDialog();  // play at time scale 1
    Steps(engine, 1);
  }
  Engine engine;
};

TEST_F(CheckpointTest, ChainHandsOverAndTurnsTheArrowToEachNextCheckpoint) {
  Json route = Json::array();
  // The checkpoints stand at z 20, 40 and 60 with boxes of size 6, so a body placed at one does
  // not touch the next. The third has no successor and ends the chain.
  for (int k = 1; k <= 3; ++k) {
    Json fields = {{"haveNextCheckPoint", k < 3}};
    if (k < 3) fields["NextCheckPoint"] = "Route/CP" + std::to_string(k + 1);
    route.push_back(
        {{"name", "CP" + std::to_string(k)},
         {"position", {0, 0, 20 * k}},
         {"components", Json::array({Box({6, 6, 6}, true), {{"type", "CheckPointController"}, {"fields", fields}}})}});
  }
  Open(Json::array(
      {Hud(),
       {{"name", "Arrow"}, {"components", Json::array({{{"type", "lookAtPointer"}}})}},
       {{"name", "Route"},
        {"components", Json::array({{{"type", "checkPoints"},
                                     {"fields", {{"CheckPoints", {"Route/CP1", "Route/CP2", "Route/CP3"}}}}}})},
        {"children", route}},
       Vehicle("Boat", "PlayerC", {50, 0, 0}, true),
       Vehicle("Gull", "Untagged", {60, 0, 0}, true)}));
  auto* arrow = engine.FindObjectOfType<lookAtPointer>();
  GameObject* cp1 = FindAny(engine, "CP1");
  GameObject* cp2 = FindAny(engine, "CP2");
  GameObject* cp3 = FindAny(engine, "CP3");
  // The scene data sets no active flag on the checkpoints, so it is the start code that leaves
  // only the first one on.
  ASSERT_TRUE(cp1->activeSelf());
  EXPECT_FALSE(cp2->activeSelf());
  EXPECT_FALSE(cp3->activeSelf());
  EXPECT_EQ(arrow->target.Get(), cp1);

  {
    // Anything else only leaves the log line.
    LogCapture log;
    // The untagged body goes to the very spot the boat will take, so the tag is the only
    // difference between the two visits.
    MoveTo("Gull", {0, 0, 20});
    EXPECT_TRUE(log.Contains("hit objectCP1"));
    EXPECT_TRUE(cp1->activeSelf());
    MoveTo("Gull", {60, 0, 0});
  }

  MoveTo("Boat", {0, 0, 20});
  EXPECT_FALSE(cp1->activeSelf());
  EXPECT_TRUE(cp2->activeSelf());
  EXPECT_EQ(arrow->target.Get(), cp2);
  MoveTo("Boat", {0, 0, 40});
  EXPECT_TRUE(cp3->activeSelf());
  EXPECT_EQ(arrow->target.Get(), cp3);
  // With no next checkpoint the last one only switches itself off, which leaves the whole route
  // dark.
  MoveTo("Boat", {0, 0, 60});
  EXPECT_FALSE(cp1->activeSelf());
  EXPECT_FALSE(cp2->activeSelf());
  EXPECT_FALSE(cp3->activeSelf());
  EXPECT_EQ(arrow->target.Get(), cp3) << "the arrow keeps its last target";
}

TEST_F(CheckpointTest, TargetCounterShowsZeroOfTheChildCount) {
  Json children = Json::array();
  // Five children but only two listed checkpoints: the two counts differ, so "0 / 5" shows that
  // the total is taken from the children.
  for (int k = 0; k < 5; ++k) children.push_back({{"name", "C" + std::to_string(k)}});
  Open(Json::array(
      {Hud(),
       {{"name", "Counter"}, {"components", Json::array({{{"type", "Text"}}})}},
       {{"name", "Targets"},
        {"components",
         Json::array({{{"type", "checkPoints"},
                       {"fields", {{"TargetText", "Counter"}, {"CheckPoints", {"Targets/C0", "Targets/C1"}}}}}})},
        {"children", children}}}));
  EXPECT_EQ(FindAny(engine, "Counter")->GetComponent<Text>()->text, "0 / 5");
  engine.FindObjectOfType<checkPoints>()->UpdateTargetCount();
  EXPECT_EQ(FindAny(engine, "Counter")->GetComponent<Text>()->text, "1 / 5");
}

// Opens one scene for all parking tests. The boat is dynamic, so that being held by the finish
// shows as a change to kinematic. The gull starts inside the finish box, ready to leave it while
// the boat is parked.
class ParkingTest : public CheckpointTest {
 protected:
  void SetUp() override {
    // Must come first: it resets the time scale before the scene is opened and stepped.
    CheckpointTest::SetUp();
    Open(Json::array(
        {Hud(),
         {{"name", "Finish"}, {"components", Json::array({Box({8, 6, 8}, true), {{"type", "finishpoint"}}})}},
         Vehicle("Boat", "PlayerC", {40, 0, 0}, false),
         Vehicle("Gull", "Untagged", {0, 2, 0}, true)}));
    bar = hud().parkingFiller.Get();
    ASSERT_NE(bar, nullptr);
  }
  Image* bar = nullptr;
};

TEST_F(ParkingTest, LeavingColliderEmptiesTheBarAfterThreeSecondsAndItFillsAgainFromZero) {
  MoveTo("Boat", {0, 0, 0});
  EXPECT_TRUE(bar->gameObject().activeSelf());
  EXPECT_TRUE(FindAny(engine, "Boat")->GetComponent<Rigidbody>()->isKinematic) << "held in the bay";
  // With the three steps of MoveTo this makes 150 steps, or 3 s; out of the 5 s needed, that is a
  // fill of 0.6.
  Steps(engine, 147);  // 3 s inside in all
  EXPECT_NEAR(bar->fillAmount, 0.6f, 0.01f);
  MoveTo("Gull", {0, 30, 0});  // another collider leaves
  // Not exactly zero, because filling goes on during the steps of the move: three steps add at
  // most 0.06 / 5 = 0.012.
  EXPECT_LT(bar->fillAmount, 0.02f);
  Steps(engine, 50);
  // One more second adds 0.2, and the tolerance covers the few steps already counted since the bar
  // was emptied.
  EXPECT_NEAR(bar->fillAmount, 0.2f, 0.02f);
  EXPECT_EQ(engine.prefs().GetInt("Coins", 0), 0);
}

TEST_F(ParkingTest, FiveSecondsFillTheBarReportTheWinOnceAndRemoveTheFinish) {
  MoveTo("Boat", {0, 0, 0});
  // Starts at 3 for the steps MoveTo has already run with the boat inside. The limit of 400 steps,
  // or 8 s, ends the loop if no win comes, and the time check then fails.
  int stepsToWin = 3;
  while (engine.prefs().GetInt("Coins", 0) == 0 && stepsToWin < 400) {
    Steps(engine, 1);
    ++stepsToWin;
  }
  EXPECT_NEAR(stepsToWin * kStep, 5.0, 0.1);
  EXPECT_EQ(engine.prefs().GetInt("Coins", 0), 450);
  EXPECT_FALSE(FindAny(engine, "Finish")->activeSelf());
  EXPECT_EQ(bar->fillAmount, 0.0f);
  GameObject* dialog = FindAny(engine, "Complete");
  // 95 steps are 1.9 s and ten more make 2.1 s, so the two checks close in on the 2 s delay from
  // both sides.
  Steps(engine, 95);
  EXPECT_FALSE(dialog->activeSelf());
  Steps(engine, 10);
  EXPECT_TRUE(dialog->activeSelf()) << "2 s after the win";
  // Six more seconds, longer than a full fill, would give a second report time to appear.
  Steps(engine, 300);
  EXPECT_EQ(engine.prefs().GetInt("Coins", 0), 450) << "reported once";
}

TEST_F(CheckpointTest, PlainFinishReportsEveryEntryByPlayer) {
  Open(Json::array(
      {Hud(),
       {{"name", "Finish"}, {"components", Json::array({Box({8, 6, 8}, true), {{"type", "completelevel"}}})}},
       Vehicle("Boat", "Player", {40, 0, 0}, true),
       Vehicle("Hull", "PlayerC", {-40, 0, 0}, true)}));
  // The tag that the parking finish accepts is not enough for this one.
  MoveTo("Hull", {0, 0, 0});
  EXPECT_EQ(engine.prefs().GetInt("Coins", 0), 0) << "only \"Player\" counts";
  MoveTo("Boat", {0, 0, 0});
  EXPECT_EQ(engine.prefs().GetInt("Coins", 0), 450);
  EXPECT_FALSE(FindAny(engine, "Controls")->activeSelf());
  // The boat has to leave before it can enter again; the second entry pays another 450, which
  // makes 900, as this finish stays active after a win.
  MoveTo("Boat", {40, 0, 0});
  MoveTo("Boat", {0, 0, 0});
  EXPECT_EQ(engine.prefs().GetInt("Coins", 0), 900);
  EXPECT_TRUE(FindAny(engine, "Finish")->activeSelf());
}

}  // namespace
}  // namespace tw
