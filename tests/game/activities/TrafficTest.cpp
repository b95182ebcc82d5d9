/*
 * Checks the traffic boat, the parking spot, the per-level switches and two small movers, each in
 * a fresh Engine. Most scenes are built as JSON and loaded, with object fields given as names or
 * paths, while the mover tests create their single object in code. Prefs such as the level number
 * are written before the load, since the components act on them by the end of the first frame.
 * Tests then either call a trigger handler directly, to control the order of events, or play
 * frames of fixed length and let timers and physics do the work.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/activities/DestroyObjects.h"
#include "game/activities/RandomPosition.h"
#include "game/activities/TRACTOR_LOCATION.h"
#include "game/activities/Traffic.h"
#include "game/activities/TruckDisabling.h"
#include "game/activities/WheelRot.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Time.h"
#include "tests/support/RunFor.h"
#include "tests/support/SceneJson.h"

namespace tw {
namespace {

constexpr double kDt = 1.0 / 60.0;

using test::Box;

// A traffic boat on a loop of waypoints (each a "P" trigger) spaced `spacing` m around a square.
Json TrafficScene(int waypointCount, float spacing) {
  Json wps = Json::array();
  // The corners run around the square in driving order, as x and z factors. With a spacing of 20,
  // waypoint 0 lies at (0, 0, 20) and waypoint 3 at the origin. A count above four would place
  // further waypoints on the same corners.
  const float corners[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int k = 0; k < waypointCount; ++k) {
    wps.push_back({{"name", "WP" + std::to_string(k)},
                   {"tag", "P"},
                   {"position", {corners[k % 4][0] * spacing, 0, corners[k % 4][1] * spacing}},
                   {"components", Json::array({Box({2, 2, 2}, true)})}});
  }
  Json wheels = Json::array();
  Json wheelPaths = Json::array();
  for (int k = 0; k < 4; ++k) {
    wheels.push_back({{"name", "W" + std::to_string(k)}});
    // Wheels are children of the boat, so the field has to name them by path from the root, such
    // as "Boat/W0".
    wheelPaths.push_back("Boat/W" + std::to_string(k));
  }
  return {{"objects",
           Json::array({{{"name", "Waypoints"}, {"children", wps}},
                        {{"name", "Boat"},
                         {"position", {-5, 0, 0.4 * spacing}},
                         {"components", Json::array({{{"type", "Rigidbody"},
                                                      {"fields", {{"isKinematic", true}, {"useGravity", false}}}},
                                                     Box({1, 1, 2}, true),
                                                     {{"type", "Traffic"},
                                                      {"fields",
                                                       {{"speed", 5.0},
                                                        {"waypoints", "Waypoints"},
                                                        {"wheels", wheelPaths},
                                                        {"wheel_rotation_speed", 10.0}}}}})},
                         {"children", wheels}}})}};
}

class TrafficTest : public ::testing::Test {
 protected:
  void Load(int waypoints, float spacing) {
    // A waypoint count of 0 still creates the "Waypoints" object, only without children, so the
    // component's reference resolves but has no element to drive to.
    engine.scenes().LoadSceneFromJson("Traffic", TrafficScene(waypoints, spacing));
    traffic = engine.FindObjectOfType<Traffic>();
    ASSERT_NE(traffic, nullptr);
    path = engine.Find("Waypoints");
  }
  GameObject* Wp(int k) { return &path->transform().GetChild(k)->gameObject(); }
  // Hands the waypoint's collider straight to the handler, so a test can pass waypoints in an
  // order the boat would not drive, and without waiting for it to arrive.
  void Pass(int k) { traffic->OnTriggerEnter(*Wp(k)->GetComponent<BoxCollider>()); }
  void Run(double seconds) { test::RunFor(engine, seconds, kDt); }
  Engine engine;
  Traffic* traffic = nullptr;
  GameObject* path = nullptr;
};

TEST_F(TrafficTest, LapSwitchesPassedWaypointsOffAndRestoresThemThreeSecondsAfterItCloses) {
  // The boat starts at z = 400 and waypoint 0 lies at z = 1000. In the 3.1 s played here it covers
  // about 16 m at speed 5, so physics can't add a pass of its own.
  Load(3, 1000.0f);  // far apart: only the scripted passes below count
  engine.Frame(kDt);
  Pass(0);
  Pass(1);
  EXPECT_EQ(traffic->i, 2);
  EXPECT_FALSE(Wp(0)->activeSelf());
  EXPECT_FALSE(Wp(1)->activeSelf());
  // Passing the third of three waypoints closes the lap. Waypoint 0 is the next target and has to
  // be active at once, while the other two wait for the timer.
  Pass(2);
  EXPECT_EQ(traffic->i, 0);
  EXPECT_TRUE(Wp(0)->activeSelf()) << "waypoint 0 comes back at once";
  EXPECT_FALSE(Wp(1)->activeSelf());
  EXPECT_FALSE(Wp(2)->activeSelf());
  // The two runs, 2.9 s and then 0.2 s more, put one check on each side of the 3 s mark.
  Run(2.9);
  EXPECT_FALSE(Wp(1)->activeSelf());
  Run(0.2);
  EXPECT_TRUE(Wp(1)->activeSelf());
  EXPECT_TRUE(Wp(2)->activeSelf());
}

TEST_F(TrafficTest, PassingAnotherWaypointThanTheCurrentStillAdvancesByOne) {
  Load(3, 1000.0f);
  engine.Frame(kDt);
  // The waypoint that was touched is the one switched off, yet `i` goes from 0 to 1 and does not
  // jump to the number of that waypoint.
  Pass(2);
  EXPECT_EQ(traffic->i, 1);
  EXPECT_FALSE(Wp(2)->activeSelf());
  // Other tags do nothing.
  GameObject* other = engine.CreateGameObject("Other");
  other->AddComponent<BoxCollider>();
  traffic->OnTriggerEnter(*other->GetComponent<BoxCollider>());
  EXPECT_EQ(traffic->i, 1);
}

TEST_F(TrafficTest, DrivesItsLoopThroughThePhysicsTriggers) {
  Load(4, 20.0f);
  int wraps = 0;
  int last = traffic->i;
  // The limit is 3600 frames, or 60 s. A lap is 4 × 20 = 80 m, about 16 s at speed 5, so two laps
  // fit with time to spare, and a boat that gets stuck ends the loop instead of hanging the test.
  for (int f = 0; f < 60 * 60 && wraps < 2; ++f) {
    engine.Frame(kDt);
    // `i` drops only when it wraps from the last waypoint to the first, so each drop counts as one
    // lap.
    if (traffic->i < last) ++wraps;
    last = traffic->i;
  }
  EXPECT_EQ(wraps, 2) << "two laps of the 20 m square within a minute";
  // The wheels spun: speed × wheel_rotation_speed degrees per second.
  EXPECT_GT(Quaternion::Angle(Quaternion::identity(), engine.Find("Boat/W0")->transform().localRotation()), 0.1f);
}

TEST_F(TrafficTest, MissingWaypointsEndOnlyTheFrameStep) {
  Load(0, 10.0f);
  Vector3 before = traffic->transform().position();
  Run(0.5);
  // The move step ran before the missing element stopped the update.
  EXPECT_GT(Vector3::Distance(before, traffic->transform().position()), 2.0f);
}

// The first object named `name`, active or not.
GameObject* FindAny(Engine& engine, const std::string& name) {
  for (GameObject* g : engine.AllObjects()) {
    if (g->name() == name) return g;
  }
  return nullptr;
}

// --- the parking spot -----------------------------------------------------------------------

TEST(TractorLocationTest, PlacesTheVehicleInUseFreezesItForOneSecondAndFiresOnce) {
  Engine engine;
  // The pref starts at 1 so that the handler's write of 0 shows. The check below reads it with a
  // default of 9, which tells a stored 0 from a missing key.
  engine.prefs().SetFloat("race", 1.0f);
  Json scene = {
      {"objects",
       Json::array(
           {{{"name", "Limos"},
             {"children", Json::array({{{"name", "Car0"},
                                        {"position", {50, 0, 0}},
                                        {"components", Json::array({{{"type", "Rigidbody"},
                                                                     {"fields", {{"useGravity", false}}}}})}}})}},
            {{"name", "Spot"},
             {"children",
              Json::array(
                  {{{"name", "Trigger"},
                    {"components",
                     Json::array(
                         {Box({4, 4, 4}, true),
                          {{"type", "TRACTOR_LOCATION"},
                           {"fields", {{"cam", "Cam"}, {"Map", "Map"}, {"_Limos", "Limos"}, {"Location", "Pose"}}}}})}},
                   {{"name", "Lights"}, {"active", false}}})}},
            {{"name", "Cam"}, {"active", false}},
            {{"name", "Map"}},
            {{"name", "Pose"}, {"position", {3, 1, 4}}, {"rotation", {0, 90, 0}}},
            {{"name", "Driver"}, {"tag", "Player"}, {"components", Json::array({Box({1, 1, 1}, false)})}}})}};
  engine.scenes().LoadSceneFromJson("Park", scene);
  engine.Frame(kDt);
  // No field names "Lights"; the scene links it to the trigger only as another child of "Spot".
  // The trigger has to stay below a parent for the lights to come on.
  auto* spot = engine.FindObjectOfType<TRACTOR_LOCATION>();
  Collider& driver = *engine.Find("Driver")->GetComponent<BoxCollider>();
  spot->OnTriggerEnter(driver);

  EXPECT_EQ(engine.prefs().GetFloat("race", 9.0f), 0.0f);
  EXPECT_TRUE(spot->isCheck);
  EXPECT_TRUE(FindAny(engine, "Cam")->activeSelf());
  EXPECT_FALSE(FindAny(engine, "Map")->activeSelf());
  GameObject* car = FindAny(engine, "Car0");
  EXPECT_LT(Vector3::Distance(car->transform().position(), Vector3{3, 1, 4}), 1e-4f);
  EXPECT_NEAR(car->transform().eulerAngles().y, 90.0f, 0.01f);
  auto* body = car->GetComponent<Rigidbody>();
  // Only x and z are frozen, so the car can still move up or down while it is held.
  EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ);
  EXPECT_FALSE(spot->GetComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(FindAny(engine, "Lights")->activeSelf());
  // 61 frames of 1/60 s are about 1.02 s, just past the one second for which the car is held.
  for (int f = 0; f < 61; ++f) engine.Frame(kDt);
  EXPECT_EQ(body->constraints, RigidbodyConstraints::None);
}

TEST(TractorLocationTest, MissingVehicleStopsAfterTheFirstTwoStepsAndOtherTagsDoNothing) {
  Engine engine;
  // "Limos" has no children here, so no vehicle can be found for any number in "Auto".
  engine.prefs().SetInt("Auto", 3);
  Json scene = {
      {"objects",
       Json::array(
           {{{"name", "Limos"}},
            {{"name", "Spot"},
             {"components", Json::array({Box({4, 4, 4}, true),
                                         {{"type", "TRACTOR_LOCATION"},
                                          {"fields", {{"cam", "Cam"}, {"_Limos", "Limos"}, {"Location", "Cam"}}}}})}},
            {{"name", "Cam"}, {"active", false}},
            {{"name", "Stranger"}, {"components", Json::array({Box({1, 1, 1}, false)})}},
            {{"name", "Driver"}, {"tag", "Player"}, {"components", Json::array({Box({1, 1, 1}, false)})}}})}};
  engine.scenes().LoadSceneFromJson("Park", scene);
  engine.Frame(kDt);
  auto* spot = engine.FindObjectOfType<TRACTOR_LOCATION>();
  // The untagged collider has to come first: the driver's entry sets isCheck, and after that the
  // flag could no longer show that the stranger was ignored.
  spot->OnTriggerEnter(*engine.Find("Stranger")->GetComponent<BoxCollider>());
  EXPECT_FALSE(spot->isCheck);
  // The flag and the camera are set before the vehicle is looked up, so they keep their new values
  // when the exception leaves the handler. The collider comes later in the order and stays
  // enabled.
  EXPECT_THROW(spot->OnTriggerEnter(*engine.Find("Driver")->GetComponent<BoxCollider>()), MissingReferenceError);
  EXPECT_TRUE(spot->isCheck);
  EXPECT_TRUE(FindAny(engine, "Cam")->activeSelf());
  EXPECT_TRUE(spot->GetComponent<BoxCollider>()->enabled()) << "the step stopped before the collider";
}

// --- per-level switches -----------------------------------------------------------------------

Json SwitchScene(const std::string& component, Json fields, Json names) {
  // Builds a scene with one "Holder" that carries the component, followed by an empty, active
  // object for each name. The fields refer to objects that stand after the holder in the list, so
  // the loader must resolve them once all objects exist.
  Json objects =
      Json::array({{{"name", "Holder"}, {"components", Json::array({{{"type", component}, {"fields", fields}}})}}});
  for (const auto& n : names) objects.push_back({{"name", n}});
  return {{"objects", objects}};
}

TEST(TruckDisablingTest, LevelNumberDecidesTheTruckAndTrolleys) {
  struct Case {
    int levelNo;
    bool truckOn;
    const char* movedUnderTruck;  // nullptr: neither trolley moves
    bool jointPointOn;
  };
  // The trolley fields are numbered one higher than the level pref: LevelNo 6 moves the object in
  // TrollyLevel7 and LevelNo 7 the one in TrollyLevel8. Those two levels also switch the joint
  // point off, while level 1 turns on the truck alone.
  const Case cases[] = {{0, false, nullptr, true}, {2, false, nullptr, true}, {5, false, nullptr, true},
                        {1, true, nullptr, true},  {6, true, "T7", false},    {7, true, "T8", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("LevelNo " + std::to_string(c.levelNo));
    Engine engine;
    engine.prefs().SetInt("LevelNo", c.levelNo);
    engine.scenes().LoadSceneFromJson("S", SwitchScene("TruckDisabling",
                                                       {{"TrukOffable", "Truck"},
                                                        {"TrollyLevel7", "T7"},
                                                        {"TrollyLevel8", "T8"},
                                                        {"ParticaljooinntPoint", "Joint"}},
                                                       {"Truck", "T7", "T8", "Joint"}));
    engine.Frame(kDt);
    GameObject* truck = FindAny(engine, "Truck");
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->activeSelf(), c.truckOn);
    for (const char* t : {"T7", "T8"}) {
      GameObject* trolley = FindAny(engine, t);
      const bool under = trolley->transform().parent() == &truck->transform();
      // The null test has to come first, because building a std::string from a null pointer is
      // undefined. For LevelNo 6 the expected value is true for "T7" and false for "T8".
      EXPECT_EQ(under, c.movedUnderTruck && std::string(c.movedUnderTruck) == t) << t;
    }
    EXPECT_EQ(FindAny(engine, "Joint")->activeSelf(), c.jointPointOn);
  }
}

TEST(DestroyObjectsTest, LevelZeroShowsTheFirstSetForExactlyFourSeconds) {
  Engine engine;
  engine.scenes().LoadSceneFromJson(
      "S", SwitchScene("DestroyObjects", {{"objects_to_destroy", {"A"}}, {"Showable", {"B"}}, {"TrukOffable", "Truck"}},
                       {"A", "B", "Truck"}));
  GameObject* a = FindAny(engine, "A");
  GameObject* b = FindAny(engine, "B");
  GameObject* truck = FindAny(engine, "Truck");
  // No LevelNo is written, so this is the level 0 case. The first frame starts the component and
  // puts the first set on show.
  engine.Frame(kDt);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_FALSE(truck->activeSelf());
  int shownFrames = 0;
  for (int f = 0; f < 60 * 6; ++f) {
    engine.Frame(kDt);
    if (a->activeSelf()) ++shownFrames;
  }
  // 4 s at 60 frames a second is 240 frames. The leeway of 2 covers the start frame, which was
  // played before counting began, and rounding of the timer at the end.
  EXPECT_NEAR(shownFrames, 4 * 60, 2);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
}

TEST(DestroyObjectsTest, OtherLevelsKeepTheStartSet) {
  Engine engine;
  engine.prefs().SetInt("LevelNo", 3);
  engine.scenes().LoadSceneFromJson(
      "S", SwitchScene("DestroyObjects", {{"objects_to_destroy", {"A"}}, {"Showable", {"B"}}}, {"A", "B"}));
  // Six seconds go well past the 4 s after which level 0 changes sets, so a swap on this level
  // would show up.
  for (int f = 0; f < 60 * 6; ++f) engine.Frame(kDt);
  EXPECT_TRUE(FindAny(engine, "A")->activeSelf());
  EXPECT_FALSE(FindAny(engine, "B")->activeSelf());
}

// --- movers ---------------------------------------------------------------------------------------

// Distance moved by a RandomPosition over `seconds` at `fps`, with fixed phases.
float RandomPositionDistance(int fps, double seconds) {
  Engine engine;
  GameObject* g = engine.CreateGameObject("Bob");
  auto* mover = g->AddComponent<RandomPosition>();
  engine.Frame(1.0 / fps);  // start draws the phases
  // The phases have to be cleared after the first frame, since start would overwrite values set
  // earlier. With equal phases the two frame rates can be compared.
  mover->rangeX = mover->rangeY = mover->rangeZ = 0.0f;
  const Vector3 from = g->transform().position();
  for (int f = 0; f < static_cast<int>(seconds * fps); ++f) engine.Frame(1.0 / fps);
  // This is the straight distance between start and end, not the length of the path, so movement
  // back towards the start makes it smaller.
  return Vector3::Distance(from, g->transform().position());
}

TEST(RandomPositionTest, SixtyFramesPerSecondCoverHalfTheDistanceOfThirty) {
  const float at30 = RandomPositionDistance(30, 1.0);
  const float at60 = RandomPositionDistance(60, 1.0);
  // Stops the test here if the mover stood still, before the division below.
  ASSERT_GT(at30, 0.0f);
  // Twice as many frames giving half the distance means that each step is about a quarter as long,
  // so a step shrinks with the square of the frame time: 60 × 1/4 = 15 against 30 × 1.
  EXPECT_NEAR(at60 / at30, 0.5f, 0.03f);
}

TEST(RandomPositionTest, PhasesAreDrawnWithinTheAmplitudes) {
  Engine engine;
  for (int k = 0; k < 20; ++k) {
    auto* mover = engine.CreateGameObject("Bob")->AddComponent<RandomPosition>();
    // Set before the frame because the phases are drawn at start; with 0 here rangeZ must come out
    // as exactly 0. The other two limits, 1 and 2, rest on the component's own defaults.
    mover->z = 0.0f;
    engine.Frame(kDt);
    EXPECT_GE(mover->rangeX, 0.0f);
    EXPECT_LE(mover->rangeX, 1.0f);
    EXPECT_LE(mover->rangeY, 2.0f);
    EXPECT_EQ(mover->rangeZ, 0.0f);
  }
}

TEST(WheelRotTest, TurnsOnlyWithRot) {
  Engine engine;
  GameObject* g = engine.CreateGameObject("Wheel");
  g->AddComponent<WheelRot>();
  // Without the "rot" pref ten frames must leave the rotation exactly at identity, so the angle
  // measured below comes from one frame alone.
  for (int f = 0; f < 10; ++f) engine.Frame(kDt);
  EXPECT_EQ(g->transform().localRotation(), Quaternion::identity());
  engine.prefs().SetFloat("rot", 1.0f);
  // The pref is written after the component has started, so it has to be read while running. Six
  // degrees in a frame of 1/60 s equals 360 degrees a second.
  engine.Frame(kDt);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), g->transform().localRotation()), 6.0f, 0.01f);
}

}  // namespace
}  // namespace tw
