/*
 * Runs the level loader on a small content folder written to disk and checks that the stored
 * level, environment and vehicle numbers bring up the right template, sea and boat. The folder
 * holds scenes and templates, while the gameplay scene itself is built in memory and names the
 * templates by their file names. Opening a level creates a fresh engine on that folder, sets the
 * prefs, loads the scene and steps a few frames, so cases share only the files and never prefs or
 * objects. The content must stay in scope while an engine made from it is in use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/activities/FishingManControler.h"
#include "game/activities/TRACTOR_LOCATION.h"
#include "game/level/Gameplayhud.h"
#include "game/level/levelloader.h"
#include "platform/log/Log.h"
#include "platform/runtime/Time.h"
#include "tests/support/TempFolder.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
constexpr double kDt = 1.0 / 60.0;

// The stream is a temporary that closes at the end of its statement, so the file is complete
// before an engine reads it.
void WriteJson(const fs::path& path, const Json& doc) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << doc.dump();
}

// A content folder with two tiny environments and twenty level templates, each holding a
// start point and a levelcontroller; level n's root is named "LevelCopy<n>".
class LevelContent {
 public:
  LevelContent() {
    for (int env = 1; env <= 2; ++env) {
      WriteJson(dir() / "scenes" / ("Environment_" + std::to_string(env) + ".json"),
                {{"objects", Json::array({{{"name", "Sea" + std::to_string(env)}}})}});
    }
    for (int n = 1; n <= 20; ++n) {
      const std::string root = "LevelCopy" + std::to_string(n);
      // The start point is given with its root's name in front, such as "LevelCopy3/Start", so the
      // root and this path have to change together.
      WriteJson(dir() / "templates" / ("L" + std::to_string(n) + ".json"),
                {{"root",
                  {{"name", root},
                   {"components",
                    Json::array({{{"type", "levelcontroller"}, {"fields", {{"playerPosition", root + "/Start"}}}}})},
                   {"children", Children(n)}}}});
    }
  }

  // A start point; levels 11-20 add their levers and a docking spot, as the shipped ones do.
  static Json Children(int n) {
    // The position depends on the level, (3, 0, 6) for level 3, so a boat placed by the wrong
    // template is noticed. The quarter turn shows that the rotation is taken over too.
    Json children = Json::array({{{"name", "Start"}, {"position", {n, 0, 2 * n}}, {"rotation", {0, 90, 0}}}});
    if (n > 10) {
      children.push_back({{"name", "LeverControls"}});
      children.push_back({{"name", "Dock"}, {"components", Json::array({{{"type", "TRACTOR_LOCATION"}}})}});
    }
    return children;
  }
  const fs::path& dir() const { return folder_.Path(); }

 private:
  test::TempFolder folder_;
};

// "GamePlay" as the game builds it: the HUD first (it reads the level at creation), then the
// loader with three vehicles, controls and rain.
Json GamePlay() {
  Json levels = Json::array();
  for (int n = 1; n <= 20; ++n) levels.push_back("L" + std::to_string(n));
  // The HUD and the loader get the same list, so a vehicle number means the same boat to both.
  Json ships = Json::array({"Vehicles/Ship0", "Vehicles/Ship1", "Vehicles/Ship2"});
  Json vehicles = Json::array();
  for (int k = 0; k < 3; ++k) {
    const std::string ship = "Vehicles/Ship" + std::to_string(k);
    // Each boat starts switched off, so the one found on later was switched on by the loader.
    // Camera and Pole point at the boat's own children.
    vehicles.push_back(
        {{"name", "Ship" + std::to_string(k)},
         {"active", false},
         {"components", Json::array({{{"type", "FishingManControler"},
                                      {"fields", {{"Camera", ship + "/FishCam"}, {"Pole", ship + "/Rod"}}}}})},
         {"children", Json::array({{{"name", "FishCam"}}, {{"name", "Rod"}}})}});
  }
  return {{"objects",
           Json::array({{{"name", "HUD"},
                         {"components", Json::array({{{"type", "Gameplayhud"}, {"fields", {{"player", ships}}}}})}},
                        {{"name", "Vehicles"}, {"children", vehicles}},
                        {{"name", "ShipControls"}, {"active", false}},
                        {{"name", "Rain"}, {"active", false}},
                        {{"name", "RainSound"},
                         {"active", false},
                         {"components", Json::array({{{"type", "AudioSource"},
                                                      {"fields", {{"clip", "rain_loop"}, {"loop", true}}}}})}},
                        {{"name", "Loader"},
                         {"components", Json::array({{{"type", "levelloader"},
                                                      {"fields",
                                                       {{"levelsArray", levels},
                                                        {"ships", ships},
                                                        {"shipControls", "ShipControls"},
                                                        {"rain", "Rain"},
                                                        {"rainaudio", "RainSound"}}}}})}}})}};
}

// Goes through every object because tests also ask for ones that are switched off, such as the
// boats not chosen. It returns the first match, or null when there is none.
GameObject* FindAny(Engine& engine, const std::string& name) {
  for (GameObject* g : engine.AllObjects()) {
    if (g->name() == name) return g;
  }
  return nullptr;
}

// The loader belongs to the engine's scene, so the pointer is good only as long as this engine
// lives. Moving the struct keeps it valid, because the engine itself stays where it is.
struct Opened {
  std::unique_ptr<Engine> engine;
  levelloader* loader = nullptr;
};

Opened Open(const LevelContent& content, int level, int environment, int vehicle) {
  EngineOptions options;
  options.contentDir = content.dir();
  Opened o;
  o.engine = std::make_unique<Engine>(std::move(options));
  Engine& e = *o.engine;
  e.scenes().SetBuildList({"GamePlay", "Environment_1", "Environment_2"});
  // All three numbers must be stored before the load, since the HUD and the loader take them from
  // the prefs.
  e.prefs().SetInt("Selected_level", level);
  e.prefs().SetInt("EnvironmentNo", environment);
  e.prefs().SetInt("SelectedVehicleNum", vehicle);
  e.scenes().LoadSceneFromJson("GamePlay", GamePlay());
  o.loader = e.FindObjectOfType<levelloader>();
  // The environment and the level copy are brought in while frames run, so a test looks at them
  // only after these five.
  for (int f = 0; f < 5; ++f) e.Frame(kDt);
  return o;
}

TEST(LevelLoadingTest, EnvironmentNumberPicksTheSeaAndItBecomesTheActiveScene) {
  LevelContent content;
  // Number 0 picks the first sea and 1 the second; 7 has no scene of its own and ends at the
  // second as well.
  const std::pair<int, const char*> cases[] = {{0, "Environment_1"}, {1, "Environment_2"}, {7, "Environment_2"}};
  for (const auto& [number, scene] : cases) {
    SCOPED_TRACE(number);
    Opened o = Open(content, 1, number, 0);
    EXPECT_EQ(o.engine->scenes().activeScene().name, scene);
    EXPECT_TRUE(o.engine->scenes().GetSceneByName("GamePlay").loaded) << "added, not replaced";
  }
}

TEST(LevelLoadingTest, RainAndBoatControlsFollowTheLevel) {
  LevelContent content;
  for (int level = 1; level <= 20; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Opened o = Open(content, level, 0, 0);
    // Levels 7 to 9 are dry although 10 is not, so the rain cannot be written as one range.
    const bool rainy = level == 4 || level == 5 || level == 6 || level == 10;
    EXPECT_EQ(FindAny(*o.engine, "Rain")->activeSelf(), rainy);
    EXPECT_EQ(FindAny(*o.engine, "RainSound")->activeSelf(), rainy);
    EXPECT_EQ(FindAny(*o.engine, "ShipControls")->activeSelf(), level <= 10);
    // Every level, rainy or not, gets its copy: entry level - 1.
    ASSERT_NE(o.loader->levelInstance(), nullptr);
    EXPECT_EQ(o.loader->levelInstance()->name(), "LevelCopy" + std::to_string(level));
  }
}

TEST(LevelLoadingTest, ChosenVehicleIsSwitchedOnAndPlacedOnTheLevelStart) {
  LevelContent content;
  Opened o = Open(content, 3, 0, 2);
  GameObject* ship2 = FindAny(*o.engine, "Ship2");
  EXPECT_TRUE(ship2->activeSelf());
  EXPECT_FALSE(FindAny(*o.engine, "Ship0")->activeSelf());
  EXPECT_FALSE(FindAny(*o.engine, "Ship1")->activeSelf());
  EXPECT_LT(Vector3::Distance(ship2->transform().position(), Vector3{3, 0, 6}), 1e-4f) << "level 3's start point";
  EXPECT_NEAR(ship2->transform().eulerAngles().y, 90.0f, 0.01f);
  // The copy stays at the origin, so the start point's position in the template is also its
  // position in the world.
  EXPECT_EQ(o.loader->levelInstance()->transform().position(), Vector3::zero());
}

TEST(LevelLoadingTest, TheDrivenBoatIsPointedAtTheLevelsControlsAndDockingSpots) {
  LevelContent content;
  // One level from each side of the change of controls after level 10.
  for (int level : {3, 14}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Opened o = Open(content, level, 0, 2);
    auto* fisherman = FindAny(*o.engine, "Ship2")->GetComponent<FishingManControler>();
    // The fisherman shows again, after a catch, the controls this level is driven with.
    const std::string controls = level <= 10 ? "ShipControls" : "LeverControls";
    ASSERT_TRUE(fisherman->ShipControls);
    EXPECT_EQ(fisherman->ShipControls->name(), controls);
    if (level > 10) {
      // Only the templates above level 10 hold a dock, so looking for it at level 3 would give
      // null.
      auto* dock = FindAny(*o.engine, "Dock")->GetComponent<TRACTOR_LOCATION>();
      ASSERT_TRUE(dock->_Limos);
      EXPECT_EQ(dock->_Limos->name(), "Vehicles");
      // Vehicle 2 was chosen and the default here is 0, so reading 2 shows that the number was
      // really stored.
      EXPECT_EQ(o.engine->prefs().GetInt("Auto", 0), 2) << "the docking spot places the boat in use";
    }
  }
}

TEST(LevelLoadingTest, OutOfRangeLevelOrVehicleIsLoggedAndTheRestRuns) {
  LevelContent content;
  // The errors are logged while the level opens, so the capture has to exist before Open is
  // called.
  LogCapture log;
  // Level 21 is one past the last template, and vehicle 5 lies outside the three boats 0 to 2.
  // Environment 1 is valid and has to load in spite of both.
  Opened o = Open(content, 21, 1, 5);
  EXPECT_EQ(o.loader->levelInstance(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no level template for Selected_level 21"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no vehicle 5"));
  EXPECT_EQ(o.engine->scenes().activeScene().name, "Environment_2") << "the environment still loads";
}

}  // namespace
}  // namespace tw
