// The shipped farm missions, loaded with the real scene loader from the shipped content: which
// levels are farms and what they carry, both seas, and a farm from the pier to the win.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/activities/RCC_EnterExitCar.h"
#include "game/activities/RidingButtonHandling.h"
#include "game/activities/SeccondLevelManHandler.h"
#include "game/activities/Sliderfilling.h"
#include "game/activities/lookAtPointer.h"
#include "game/level/FarmLanding.h"
#include "game/level/FieldWorkFinish.h"
#include "game/level/Gameplayhud.h"
#include "game/level/RouteArrowMount.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Time.h"
#include "tests/support/ShippedLevel.h"

namespace tw {
namespace {

// The first test checks this list in both directions: each level named here must have a landing,
// and no other level from 1 to 20 may have one.
const std::set<int> kFarmLevels = {6, 9, 12, 16, 18, 19, 20};

using test::ShippedLevel;

TEST(FarmMissionsTest, FarmLevelsLoadInBothSeasAndBoatLevelsStayBoatLevels) {
  for (int level = 1; level <= 20; ++level) {
    for (int environment : {0, 1}) {
      // Boat levels are loaded in the first sea only, which gives 20 loads there and 7 in the
      // second.
      if (environment == 1 && !kFarmLevels.count(level)) continue;
      SCOPED_TRACE("level " + std::to_string(level) + " in sea " + std::to_string(environment + 1));
      // Created before the level, so that messages logged during loading are caught as well.
      LogCapture log;
      ShippedLevel game(level, environment);
      ASSERT_TRUE(game.loaded());
      EXPECT_TRUE(game.SceneLoaded(environment == 0 ? "Environment_1" : "Environment_2"));
      // The menu's services (sound, analytics) are not loaded here; the HUD says so, nothing else may.
      for (const LogLine& line : log.Lines()) {
        // A search that may only match at position 0 is a prefix test, so just the lines that
        // begin with the HUD's name are passed over.
        if (line.text.rfind("Gameplayhud:", 0) == 0) continue;
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
      }
      Engine& e = game.engine();
      // The argument true includes inactive objects; the landing may still be switched off at this
      // point, and a plain search could take a farm for a boat level.
      const bool farm = e.FindObjectOfType<FarmLanding>(true) != nullptr;
      EXPECT_EQ(farm, kFarmLevels.count(level) == 1);
      if (!farm) continue;
      EXPECT_NE(e.FindObjectOfType<FieldWorkFinish>(true), nullptr);
      FieldWorkFinish* finish = e.FindObjectOfType<FieldWorkFinish>(true);
      EXPECT_FALSE(finish->Finish->activeSelf()) << "the farmyard finish waits for the field";
      // Stops here if the bar is missing, since the next line uses the pointer.
      ASSERT_NE(Sliderfilling::Find(), nullptr) << "the field bar is on the HUD";
      // Asks for the whole parent chain, so a bar hidden through its parent counts as hidden too.
      EXPECT_FALSE(Sliderfilling::Find()->gameObject().activeInHierarchy()) << "hidden until the skipper lands";
    }
  }
}

TEST(FarmMissionsTest, EveryKindOfWorkIsPlayedSomewhere) {
  // Reading a key that was never filled creates an empty set, so a kind of work found in no level
  // fails below under its own name.
  std::map<std::string, std::set<int>> seen;  // what -> levels
  size_t mostStalks = 0;
  for (int level : kFarmLevels) {
    ShippedLevel game(level, 0);
    Engine& e = game.engine();
    for (GameObject* g : e.AllObjects()) {
      for (const char* tag : {"hull", "disc", "dril", "water_machine", "spray_machine", "field", "tool",
                              "ridingPointTractor", "ridingPoint", "endpoint", "CAR"}) {
        // The scan goes over all objects, and a level is entered once however many of its objects
        // carry the tag.
        if (g->CompareTag(tag)) seen[tag].insert(level);
      }
    }
    // Keeps the largest count of any single level, because one field cut stalk by stalk is enough;
    // adding the levels up could reach 250 without such a field.
    mostStalks = std::max(mostStalks, e.FindGameObjectsWithTag("wheet").size());
    if (e.FindObjectOfType<RCC_EnterExitCar>(true)) seen["road vehicle"].insert(level);
    if (e.FindObjectOfType<SeccondLevelManHandler>(true)) seen["sowing"].insert(level);
  }
  for (const char* what : {"hull", "disc", "dril", "water_machine", "spray_machine", "field", "tool",
                           "ridingPointTractor", "ridingPoint", "road vehicle", "sowing", "CAR"}) {
    // It is enough that one farm level has the work; no level is expected to have all of it.
    EXPECT_FALSE(seen[what].empty()) << what;
  }
  EXPECT_GE(mostStalks, 250u) << "one field is cut stalk by stalk";
}

TEST(FarmMissionsTest, PierSendsTheSkipperAshoreAndAFullBarOpensTheFinish) {
  ShippedLevel game(6, 0);
  Engine& e = game.engine();
  FarmLanding* landing = e.FindObjectOfType<FarmLanding>(true);
  ASSERT_NE(landing, nullptr);
  landing->gameObject().SetActive(true);  // as the chain's last checkpoint does
  GameObject* boat = e.FindWithTag("PlayerC");
  ASSERT_NE(boat, nullptr);
  // Puts the boat at the landing itself, slightly raised, so the test does not have to sail the
  // route.
  boat->transform().SetPosition(landing->transform().position() + Vector3{0, 0.3f, 0});
  game.Run(3);

  // The checks that follow describe the state after landing and mean nothing without it, so the
  // test ends here if the boat was not taken in.
  ASSERT_TRUE(landing->landed);
  EXPECT_TRUE(boat->GetComponent<Rigidbody>()->isKinematic) << "tied up";
  EXPECT_TRUE(landing->Farmer->activeInHierarchy());
  EXPECT_TRUE(landing->Ashore.front()->activeInHierarchy()) << "the farm controls";
  Sliderfilling* bar = Sliderfilling::Find();
  EXPECT_TRUE(bar->gameObject().activeInHierarchy());
  // The landing hands its own maximum to the shared HUD bar, so each farm can ask for a different
  // amount of work.
  EXPECT_FLOAT_EQ(bar->MaxValue, landing->FieldBarMax);
  // Guidance changes over from boat to farmer: the arrow points at the first task and its mount
  // now has the farmer as first rider.
  EXPECT_EQ(e.FindObjectOfType<lookAtPointer>()->target.Get(), landing->FirstTask.Get());
  EXPECT_EQ(e.FindObjectOfType<RouteArrowMount>()->riders.front().Get(), landing->Farmer.Get());

  // Landing again changes nothing; a full bar opens the farmyard finish and turns the arrow to it.
  landing->Land(*boat);
  FieldWorkFinish* finish = e.FindObjectOfType<FieldWorkFinish>(true);
  // Just short of full must not open the finish; only the exact maximum set next does.
  bar->currentValue = bar->MaxValue - 0.01f;
  game.Run(2);
  EXPECT_FALSE(finish->Finish->activeSelf());
  bar->currentValue = bar->MaxValue;
  game.Run(2);
  ASSERT_TRUE(finish->Finish->activeSelf());
  EXPECT_EQ(e.FindObjectOfType<lookAtPointer>()->target.Get(), finish->Finish.Get());

  // The walking farmer ("Player") at the finish wins the level.
  landing->Farmer->transform().SetPosition(finish->Finish->transform().position());
  game.Run(3);
  // The farmer remains at the finish while the game runs on, and the win is still counted once.
  EXPECT_EQ(Gameplayhud::Instance()->winsReported(), 1);
}

}  // namespace
}  // namespace tw
