// The selection screen's display: the turntable and ClampAngle, the boat's bobbing and roll on
// scaled time, its camera framing and figures for the SpecificationBar displays, and the bars' glide.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/activities/Boat.h"
#include "game/activities/RotateGameObjectInSelection.h"
#include "game/flow/SpecificationBar.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"
#include "tests/support/SceneJson.h"

namespace tw {
namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr float kTwoPi = 6.28318530718f;

using test::Comp;
using test::Obj;

// A camera, three bars driven by one SpecificationBar, and boats A (shown) and B (hidden).
Json Scene(bool camera = true) {
  Json objects = Json::array();
  if (camera) objects.push_back(Obj("Camera", Json::array({Comp("Camera")})));
  for (const char* bar : {"Bar0", "Bar1", "Bar2"}) {
    // The bars start empty, so their fill later shows only how far they have glided.
    objects.push_back(Obj(bar, Json::array({Comp("Image", {{"type", 3}, {"fillAmount", 0}})})));
  }
  objects.push_back(Obj(
      "Bars",
      Json::array({Comp("SpecificationBar",
                        {{"fillerBars", {"Bar0", "Bar1", "Bar2"}}, {"fillerBarValues", {0, 0, 0}}, {"speed", 1.0}})})));
  Json a = Obj("A", Json::array({Comp("Boat", {{"fieldOfView", 40}, {"specifications", {0.2, 0.9, 0.5}}})}));
  // The height 3 is the rest level that orgY must pick up and the bobbing swings around.
  a["position"] = Json::array({1, 3, 2});
  objects.push_back(a);
  objects.push_back(Obj("B",
                        Json::array({Comp("Boat", {{"fieldOfView", 55}, {"specifications", {0.7, 0.1, 0.3, 0.8}}})}),
                        Json::array(), false));
  objects.push_back(Obj("Turntable", Json::array({Comp("RotateGameObjectInSelection")})));
  return Json{{"objects", objects}};
}

class BoatDisplayTest : public ::testing::Test {
 protected:
  // Runs one frame after loading; tests that count frames must add this one.
  void Open(bool camera = true) {
    engine.scenes().LoadSceneFromJson("VehicleSelect", Scene(camera));
    engine.Frame(kDt);
  }
  // Finds inactive objects too, which is how hidden B gets switched on. Returns null for an
  // unknown name, and the callers dereference without a check.
  GameObject* Object(const std::string& name) const {
    for (GameObject* g : engine.AllObjects()) {
      if (g->name() == name) return g;
    }
    return nullptr;
  }
  std::vector<float> Targets() const { return Object("Bars")->GetComponent<SpecificationBar>()->fillerBarValues; }
  float Fill(const std::string& bar) const { return Object(bar)->GetComponent<Image>()->fillAmount; }
  float Fov() const { return Object("Camera")->GetComponent<Camera>()->fieldOfView; }
  // Roll in degrees within -180..180.
  static float Roll(const GameObject& g) {
    // A roll of -3 degrees can read back as 357, which this turns into -3 again.
    float z = g.transform().localEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
  }
  Engine engine;
};

TEST(ClampAngleTest, BringsBackOneTurnThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  // One turn is added or taken off before clamping: -400 becomes -40, and 800 becomes 440, which
  // clamps to 360. Exactly -360 is not out of range and stays.
  for (const Case& c : {Case{-400, -360, 360, -40}, Case{10, 0, 5, 5}, Case{400, -360, 360, 40}, Case{-10, 0, 5, 0},
                        Case{-360, -360, 360, -360}, Case{800, -360, 360, 360}, Case{3, 0, 5, 3}}) {
    EXPECT_FLOAT_EQ(RotateGameObjectInSelection::ClampAngle(c.angle, c.min, c.max), c.expected)
        << c.angle << " " << c.min << " " << c.max;
  }
}

TEST_F(BoatDisplayTest, TurntableTurnsOnceByTheWrittenAmount) {
  Open();
  auto* turn = Object("Turntable")->GetComponent<RotateGameObjectInSelection>();
  turn->rotationX = 30.0f;
  engine.Frame(kDt);
  EXPECT_NEAR(Object("Turntable")->transform().localEulerAngles().y, 30.0f, 1e-3f);
  EXPECT_EQ(turn->rotationX, 0.0f);
  // The amount was consumed and reset to 0, so a second frame must add no further turn.
  engine.Frame(kDt);
  EXPECT_NEAR(Object("Turntable")->transform().localEulerAngles().y, 30.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(turn->originalRotation, Quaternion::identity()), 0.0f, 1e-3f);
}

TEST_F(BoatDisplayTest, BobsAndRollsWithinBoundsWithPeriodTwoPiKeepingXAndZ) {
  Open();
  GameObject& boat = *Object("A");
  EXPECT_FLOAT_EQ(boat.GetComponent<Boat>()->orgY, 3.0f);
  float lowest = 10, highest = -10, minRoll = 10, maxRoll = -10;
  const double start = Time::GameTime();
  std::vector<std::pair<double, float>> samples;
  // Two whole periods, about 12.6 s, so both ends of the swing are passed whatever the starting
  // phase.
  while (Time::GameTime() - start < 2.0 * kTwoPi) {
    engine.Frame(kDt);
    const float y = boat.transform().position().y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    minRoll = std::min(minRoll, Roll(boat));
    maxRoll = std::max(maxRoll, Roll(boat));
    // The clock is read after the frame, so this holds only if the boat used that same frame's
    // game time.
    EXPECT_NEAR(y, 3.0f + 0.2f * std::sin(static_cast<float>(Time::GameTime())), 1e-4f);
    EXPECT_NEAR(Roll(boat), 3.0f * std::sin(static_cast<float>(Time::GameTime()) + 1.5f), 1e-2f);
  }
  EXPECT_GE(lowest, 2.8f - 1e-4f);
  EXPECT_LE(highest, 3.2f + 1e-4f);
  // The full swing is 0.4 in height and 6 degrees in roll; the bounds leave a little for frames
  // that miss the exact peak.
  EXPECT_GT(highest - lowest, 0.39f);
  EXPECT_GE(minRoll, -3.01f);
  EXPECT_LE(maxRoll, 3.01f);
  EXPECT_GT(maxRoll - minRoll, 5.9f);
  EXPECT_FLOAT_EQ(boat.transform().position().x, 1.0f);
  EXPECT_FLOAT_EQ(boat.transform().position().z, 2.0f);
}

TEST_F(BoatDisplayTest, FrozenGameTimeFreezesTheMotion) {
  Open();
  for (int f = 0; f < 20; ++f) engine.Frame(kDt);
  Time::SetTimeScale(0.0f);
  // One frame passes at scale zero before the pose is recorded.
  engine.Frame(kDt);
  const Vector3 held = Object("A")->transform().position();
  const float roll = Roll(*Object("A"));
  for (int f = 0; f < 30; ++f) engine.Frame(kDt);
  EXPECT_FLOAT_EQ(Object("A")->transform().position().y, held.y);
  EXPECT_FLOAT_EQ(Roll(*Object("A")), roll);
  // The time scale is static, shared by the whole process; left at 0 it would freeze later tests.
  Time::SetTimeScale(1.0f);
}

TEST_F(BoatDisplayTest, EachShowingFramesTheCameraAndRetargetsTheBarsWhichGlide) {
  Open();
  EXPECT_FLOAT_EQ(Fov(), 40.0f);
  EXPECT_EQ(Targets(), (std::vector<float>{0.2f, 0.9f, 0.5f}));
  for (int f = 0; f < 15; ++f) engine.Frame(kDt);   // 0.25 s at one unit per second
  EXPECT_NEAR(Fill("Bar0"), 0.2f, 1e-6f);           // landed exactly, no overshoot
  // 16 frames at 1/60 per frame give 0.267 of the 0.9 target, while Bar0 needed only 12 frames to
  // reach 0.2.
  EXPECT_NEAR(Fill("Bar1"), 16.0f / 60.0f, 1e-4f);  // still gliding (the opening frame counts too)

  // B has a fourth figure the screen has no bar for: the three that fit are published.
  Object("A")->SetActive(false);
  Object("B")->SetActive(true);
  // No frame runs between activation and this check, so switching the boat on must itself set the
  // camera and targets.
  EXPECT_FLOAT_EQ(Fov(), 55.0f);
  EXPECT_EQ(Targets(), (std::vector<float>{0.7f, 0.1f, 0.3f}));
  // Two seconds; the longest glide, Bar0 from 0.2 to 0.7, needs half a second.
  for (int f = 0; f < 120; ++f) engine.Frame(kDt);
  EXPECT_FLOAT_EQ(Fill("Bar0"), 0.7f);
  EXPECT_FLOAT_EQ(Fill("Bar1"), 0.1f);
  EXPECT_FLOAT_EQ(Fill("Bar2"), 0.3f);

  Object("B")->SetActive(false);
  Object("A")->SetActive(true);
  EXPECT_FLOAT_EQ(Fov(), 40.0f);
  EXPECT_EQ(Targets(), (std::vector<float>{0.2f, 0.9f, 0.5f}));
  // A was hidden in mid-bob, so a second showing must not take its current height as the new rest
  // level, or the boat would drift.
  EXPECT_FLOAT_EQ(Object("A")->GetComponent<Boat>()->orgY, 3.0f);
}

TEST_F(BoatDisplayTest, WithoutACameraNeitherFramingNorFiguresApply) {
  Open(false);
  EXPECT_EQ(Targets(), (std::vector<float>{0, 0, 0}));
  // Showing a second boat must not publish figures either, so the rule holds beyond scene load.
  Object("B")->SetActive(true);
  EXPECT_EQ(Targets(), (std::vector<float>{0, 0, 0}));
}

}  // namespace
}  // namespace tw
