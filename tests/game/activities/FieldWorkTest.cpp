// Field work progress on fields built with the real scene loader and Bullet world: machines with
// working colliders crossing a field volume at set speeds, a wheat cutter meeting stalks, and a
// farmer sowing on foot.

#include <gtest/gtest.h>

#include "game/activities/FarmerMovement.h"
#include "game/activities/SeccondLevelManHandler.h"
#include "game/activities/Sliderfilling.h"
#include "game/activities/WheetCutterManager.h"
#include "game/activities/dust.h"
#include "game/level/Gameplayhud.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Image.h"

namespace tw {
namespace {

// Tests turn frame counts into distance and time with this step. At 1.51 m/s a machine moves about
// 0.03 m a frame, and ten frames are 0.2 s of game time.
constexpr double kStep = 0.02;  // one physics step per frame

Json C(const std::string& type, Json fields = Json::object()) { return {{"type", type}, {"fields", fields}}; }
Json Box(Json size, bool trigger) { return C("BoxCollider", {{"size", size}, {"isTrigger", trigger}}); }
Json O(const std::string& name, Json components = Json::array(), Json children = Json::array()) {
  return {{"name", name}, {"components", components}, {"children", children}};
}
// At, Hidden and Tagged take the object by value and return the changed copy, so calls can be
// nested around O() while a scene is being described.
Json At(Json o, Json position) {
  o["position"] = position;
  return o;
}
Json Hidden(Json o) {
  o["active"] = false;
  return o;
}
Json Tagged(Json o, const std::string& tag) {
  o["tag"] = tag;
  return o;
}

// The bar finds its fill image by the path "Bar/Fill", so the two object names and that string
// have to change together.
Json Bar() {
  return O("Bar", Json::array({C("Sliderfilling", {{"Healthbar", "Bar/Fill"}})}),
           Json::array({O("Fill", Json::array({C("Image", {{"fillAmount", 0.0}}), C("RectTransform")}))}));
}

// A machine tagged "Player" (a dynamic body without gravity, so it keeps the speed it is given)
// carrying one working collider tagged `work`, with its dust, drill drops and three nozzles.
Json Machine(const std::string& name, const std::string& work, Json position) {
  // The body and solid box sit on the root while the trigger with the work tag sits on a child, so
  // speed and work belong to different objects. Drops, Nozzle0 and Nozzle2 start hidden, so
  // finding one active later shows that the work switched it on; Nozzle1 starts shown.
  return At(
      Tagged(O(name, Json::array({C("Rigidbody", {{"useGravity", false}}), Box({2, 1, 3}, false)}),
               Json::array({Tagged(O("Tool", Json::array({Box({1, 1, 1}, true)}), Json::array({O("MarkPoint")})), work),
                            Tagged(O("Dust", Json::array({C("ParticleSystem", {{"playOnAwake", false}})})), "dust"),
                            O("particaldrop", Json::array(), Json::array({Hidden(O("Drops"))})),
                            O("particalWater", Json::array(),
                              Json::array({Hidden(O("Nozzle0")), O("Nozzle1"), Hidden(O("Nozzle2"))}))})),
             "Player"),
      position);
}

// A 40 x 40 m field volume at the origin with its mark templates, discs and drill part.
Json Field() {
  // The string fields are paths to objects that FieldScene and Bar create, so a rename there has
  // to be repeated here. The volume reaches from -20 to 20 in x and z, which the tests rely on
  // when they place machines and wait for an exit.
  return O("Field",
           Json::array({Box({40, 6, 40}, true), C("dust", {{"obj", "MarkTemplates/Furrow"},
                                                           {"ForDisc", "MarkTemplates/Stubble"},
                                                           {"sliderValue", "Bar"},
                                                           {"RotateableDisks", {"Harrow/Disc0", "Harrow/Disc1"}},
                                                           {"DrillRotator", "Drill"},
                                                           {"Ypos", 0.05}})}));
}

Json FieldScene(Json machines) {
  Json objects = Json::array(
      {Bar(), Field(), O("MarkTemplates", Json::array(), Json::array({Hidden(O("Furrow")), Hidden(O("Stubble"))})),
       O("Harrow", Json::array(), Json::array({O("Disc0"), O("Disc1")})), O("Drill")});
  // Machines follow the fixed objects in the list; a test that needs something listed ahead of
  // them inserts it at the front itself.
  for (Json& m : machines) objects.push_back(m);
  return {{"objects", objects}};
}

class FieldWorkTest : public ::testing::Test {
 protected:
  // The time scale is static and outlives an engine. The clock test ends with it slowed, which
  // would stretch every timed wait in a test that ran afterwards.
  void SetUp() override { Time::SetTimeScale(1.0f); }
  // The extra frame lets the new scene run once before a test reads or moves anything, so
  // positions in the scene must already suit that first step.
  void Load(Json scene) {
    engine.scenes().LoadSceneFromJson("Field", scene);
    Run(1);
  }
  void Run(int steps) {
    for (int i = 0; i < steps; ++i) engine.Frame(kStep);
  }
  GameObject& Obj(const std::string& path) {
    GameObject* g = engine.Find(path);
    if (!g) {
      // When the direct lookup gives nothing, the full path is compared across all objects. Tests
      // use this helper for objects that may be hidden, such as the unused nozzles or the grain.
      for (GameObject* o : engine.AllObjects()) {
        if (o->Path() == path) g = o;
      }
    }
    // Throwing ends the current test with the missing path in the message, where returning a
    // reference through a null pointer would be undefined behaviour.
    if (!g) throw std::runtime_error("no " + path);
    return *g;
  }
  // Both accessors dereference the search result unchecked. Call bar() only after a scene is
  // loaded, and field() only after one built by FieldScene, since the wheat and sowing scenes hold
  // no dust component.
  Sliderfilling& bar() { return *engine.FindObjectOfType<Sliderfilling>(true); }
  dust& field() { return *engine.FindObjectOfType<dust>(); }
  // Cleared marks drop out of this count while marksMade() keeps its value, so the two together
  // tell reuse from fresh copies.
  size_t Marks() { return engine.FindGameObjectsWithTag("mark").size(); }
  // Puts the machine inside the field moving along x at `speed` and steps until the field counts it.
  void Drive(const std::string& machine, float speed) {
    // Only the velocity is set here. The machine's starting position comes from the scene, so it
    // has to be loaded inside the volume already.
    Obj(machine).GetComponent<Rigidbody>()->SetVelocity({speed, 0, 0});
    Run(2);  // entry, then the first stay
  }
  Engine engine;
};

// ---------------------------------------------------------------------------------------------
// Machine work

TEST_F(FieldWorkTest, EachKindOfWorkCountsOnlyStrictlyAboveItsThreshold) {
  // Cases come in pairs, one exactly at the threshold and one 0.01 m/s above it. A comparison that
  // let the threshold itself count would fail the first of a pair.
  struct Case {
    const char* work;
    float speed;
    float perStep;  // progress per physics step
    int marksPerStep;
    const char* effect;  // an effect object that shows while the work counts, or none
  } cases[] = {
      {"hull", 1.5f, 0.0f, 0, nullptr},          {"hull", 1.51f, 0.05f, 1, nullptr},
      {"disc", 1.5f, 0.0f, 0, nullptr},          {"disc", 1.51f, 0.05f, 1, nullptr},
      {"dril", 1.2f, 0.0f, 0, nullptr},          {"dril", 1.21f, 0.04f, 0, "Machine/particaldrop/Drops"},
      {"water_machine", 1.5f, 0.0f, 0, nullptr}, {"water_machine", 1.51f, 0.04f, 0, "Machine/particalWater/Nozzle0"},
      {"spray_machine", 1.4f, 0.0f, 0, nullptr}, {"spray_machine", 1.41f, 0.04f, 0, "Machine/particalWater/Nozzle2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.work) + " at " + std::to_string(c.speed));
    // A fresh engine for each case keeps marks, bar progress and switched-on effects from leaking
    // into the next.
    Engine e;
    Time::SetTimeScale(1.0f);
    e.scenes().LoadSceneFromJson("Field", FieldScene(Json::array({Machine("Machine", c.work, {-10, 0, 0})})));
    e.Frame(kStep);
    e.Find("Machine")->GetComponent<Rigidbody>()->SetVelocity({c.speed, 0, 0});
    // These frames cover the entry and first stay before the baseline is taken, so each of the ten
    // measured steps is a full working step.
    for (int i = 0; i < 3; ++i) e.Frame(kStep);
    auto* bar = e.FindObjectOfType<Sliderfilling>();
    const float before = bar->currentValue;
    const size_t marksBefore = e.FindGameObjectsWithTag("mark").size();
    const Quaternion drillBefore = e.Find("Drill")->transform().rotation();
    for (int i = 0; i < 10; ++i) e.Frame(kStep);
    // For "hull" at 1.51 the ten steps must add 0.5 and lay ten marks; for "dril" at 1.21 they add
    // 0.4 and lay none.
    EXPECT_NEAR(bar->currentValue - before, 10 * c.perStep, 1e-4f);
    EXPECT_EQ(e.FindGameObjectsWithTag("mark").size() - marksBefore, static_cast<size_t>(10 * c.marksPerStep));
    EXPECT_TRUE(e.Find("Machine/Dust")->GetComponent<ParticleSystem>()->isPlaying()) << "dust plays either way";
    if (c.effect) {
      GameObject* effect = nullptr;
      for (GameObject* o : e.AllObjects()) {
        if (o->Path() == c.effect) effect = o;
      }
      ASSERT_NE(effect, nullptr);
      EXPECT_TRUE(effect->activeSelf());
    }
    if (std::string(c.work) == "dril") {
      // One degree separates real turning from rounding noise, and the comparison checks both
      // directions: still at 1.2, turning at 1.21.
      const bool turned = Quaternion::Angle(drillBefore, e.Find("Drill")->transform().rotation()) > 1.0f;
      EXPECT_EQ(turned, c.perStep > 0.0f) << "the drill's part turns only while it works";
    }
  }
}

TEST_F(FieldWorkTest, PloughMarksSitAtTheMarkPointWithTheOffsetAndDiscsTurn) {
  // The second machine is called Harrow2 because the scene already has a Harrow holding the discs.
  // Ten metres in z keep the two machines from touching.
  Load(FieldScene(Json::array({Machine("Plough", "hull", {-10, 0, 0}), Machine("Harrow2", "disc", {-10, 0, 10})})));
  const Quaternion disc0 = Obj("Harrow/Disc0").transform().rotation();
  Obj("Plough").GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
  Obj("Harrow2").GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
  Run(4);
  std::vector<GameObject*> marks = engine.FindGameObjectsWithTag("mark");
  ASSERT_FALSE(marks.empty());
  const Vector3 point = Obj("Plough/Tool/MarkPoint").transform().position();
  // Marks from both machines are in the list, so one close match is enough. At 3 m/s the plough
  // moves 0.06 m a step, and the 0.2 m tolerance allows for the mark point having moved on since
  // the mark was laid.
  bool nearPoint = false;
  for (GameObject* m : marks)
    nearPoint |= (m->transform().position() - (point + Vector3{0, 0.05f, 0})).magnitude() < 0.2f;
  EXPECT_TRUE(nearPoint) << "a mark at the mark point plus (Xpos, Ypos, Zpos)";
  EXPECT_GT(Quaternion::Angle(disc0, Obj("Harrow/Disc0").transform().rotation()), 5.0f);
}

TEST_F(FieldWorkTest, SprayerBelowItsThresholdHidesOnlyTheFirstNozzle) {
  Load(FieldScene(Json::array({Machine("Machine", "spray_machine", {-10, 0, 0})})));
  Drive("Machine", 2.0f);
  Run(2);
  for (const char* n : {"Nozzle0", "Nozzle1", "Nozzle2"})
    EXPECT_TRUE(Obj(std::string("Machine/particalWater/") + n).activeSelf()) << n << " sprays above 1.4";
  // Dropping from 2.0 to 1.0 crosses the 1.4 threshold inside the field. Nozzle2, which the work
  // had switched on, must stay on, so hiding the whole group would fail here.
  Obj("Machine").GetComponent<Rigidbody>()->SetVelocity({1.0f, 0, 0});
  Run(2);
  EXPECT_FALSE(Obj("Machine/particalWater/Nozzle0").activeSelf());
  EXPECT_TRUE(Obj("Machine/particalWater/Nozzle1").activeSelf());
  EXPECT_TRUE(Obj("Machine/particalWater/Nozzle2").activeSelf());
}

TEST_F(FieldWorkTest, MarksGoTwoSecondsAfterTheMachineLeavesEvenIfItComesBackMeanwhile) {
  // From x = 15 the edge is near, yet at 4 m/s, or 0.08 m a step, there is still room for well
  // over twenty marks before leaving.
  Load(FieldScene(Json::array({Machine("Tractor", "hull", {15, 0, 0})})));
  Drive("Tractor", 4.0f);
  Run(20);
  ASSERT_GT(Marks(), 10u);
  // Out through the far side: the machine's own box (2 m wide) clears x = 20 at x = 21.
  GameObject& tractor = Obj("Tractor");
  while (tractor.transform().position().x < 21.0f) Run(1);
  // The loop stops on the first frame at or past 21, so this time can be a step or so off the real
  // exit. The checks at 1.85 s and 2.15 s leave room for that around the 2 s delay.
  const double exitTime = Time::GameTime();
  while (tractor.transform().position().x < 22.0f) Run(1);
  // Back in, and parked in the field (no more marks) before the 2 s are up.
  tractor.GetComponent<Rigidbody>()->SetVelocity({-4, 0, 0});
  while (tractor.transform().position().x > 17.0f) Run(1);
  // Zero speed is below the plough's threshold, so the mark count stays fixed and any later change
  // can only come from the clearing.
  tractor.GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
  Run(2);
  // The trip should fit: 1 m out takes 0.25 s, 5 m back 1.25 s and two frames 0.04 s, about 1.54 s
  // in all. If it ran longer, the next checks would prove nothing.
  ASSERT_LT(Time::GameTime(), exitTime + 1.8);
  const size_t parked = Marks();
  EXPECT_GT(parked, 20u);
  while (Time::GameTime() < exitTime + 1.85) Run(1);
  EXPECT_EQ(Marks(), parked) << "re-entering did not clear them";
  while (Time::GameTime() < exitTime + 2.15) Run(1);
  EXPECT_EQ(Marks(), 0u) << "cleared 2 s after the exit, though the machine came back";

  // The cleared marks are shown again for the next ones, not copied anew.
  const size_t made = field().marksMade();
  // Twenty steps need at most about twenty marks, fewer than the number just cleared, so reuse
  // alone can supply them. The negative velocity also shows that driving direction does not
  // matter.
  tractor.GetComponent<Rigidbody>()->SetVelocity({-4, 0, 0});
  Run(20);
  EXPECT_GT(Marks(), 10u);
  EXPECT_EQ(field().marksMade(), made);
  field().GameFinish();
  EXPECT_EQ(Marks(), 0u) << "GameFinish clears at once";
}

TEST_F(FieldWorkTest, OnlyTheMachineCarryingTheToolCountsNotADockedBoatOrALyingTool) {
  // A boat tagged "Player" at rest beside the field, listed first; a plough left lying in the field
  // (its own body, no driven machine above it); the plough of the tractor that moves.
  Json boat =
      At(Tagged(O("DockedBoat",
                  Json::array({C("Rigidbody", {{"useGravity", false}, {"isKinematic", true}}), Box({2, 1, 5}, false)})),
                "Player"),
         {0, 0, 60});
  // It has its own body and is not tagged "Player". Its speed of 2 is above the plough threshold,
  // so judging a tool by its own body would wrongly count it.
  Json lying = At(
      O("LyingPlough", Json::array({C("Rigidbody", {{"useGravity", false}})}),
        Json::array({Tagged(O("Share", Json::array({Box({1, 1, 1}, true)}), Json::array({O("MarkPoint")})), "hull")})),
      {5, 0, 5});
  Json scene = FieldScene(Json::array({Machine("Tractor", "hull", {-10, 0, 0}), lying}));
  // Placed first, the boat is what a plain search for the "Player" tag would be likely to meet,
  // and its speed is zero.
  scene["objects"].insert(scene["objects"].begin(), boat);
  Load(scene);
  LogCapture log;
  Obj("LyingPlough").GetComponent<Rigidbody>()->SetVelocity({2, 0, 0});
  Drive("Tractor", 3.0f);
  const float before = bar().currentValue;
  Run(10);
  // Ten steps of 0.05 give 0.5. Reading the resting boat would give 0, and counting the lying
  // plough too would give 1.0.
  EXPECT_NEAR(bar().currentValue - before, 0.5f, 1e-4f)
      << "the speed read is the tractor's own, and only its plough works";
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(FieldWorkTest, BarShowsProgressAgainstItsMaximumAndNotesTheFirstFullFrame) {
  Load(FieldScene(Json::array()));
  Sliderfilling& b = bar();
  Image& fill = *Obj("Bar/Fill").GetComponent<Image>();
  // A fill of 0.25 for 12.5 puts this bar's maximum at 50, so the later 60 overshoots and must be
  // held at 1. With no machines in the scene, nothing else changes the value.
  b.currentValue = 12.5f;
  Run(1);
  EXPECT_FLOAT_EQ(fill.fillAmount, 0.25f);
  EXPECT_TRUE(b.IsOnce);
  b.currentValue = 60.0f;
  Run(1);
  EXPECT_FLOAT_EQ(fill.fillAmount, 1.0f);
  EXPECT_FALSE(b.IsOnce);
}

// ---------------------------------------------------------------------------------------------
// Wheat

// A wheat cutter (a kinematic body moved by hand) and a row of `stalks` stalks 1 m apart along x.
Json WheatScene(int stalks) {
  // Stalk k stands at x = 2 + k. The header is 0.5 m wide and a stalk 0.2 m, so a header centred
  // on one stalk cannot touch its neighbours, and at its starting place it touches none.
  Json row = Json::array();
  for (int k = 0; k < stalks; ++k) {
    row.push_back(
        At(Tagged(O("Stalk" + std::to_string(k), Json::array({Box({0.2, 1, 0.2}, true)})), "wheet"), {2.0 + k, 0, 0}));
  }
  Json cutter = O(
      "Cutter", Json::array({C("Rigidbody", {{"isKinematic", true}, {"useGravity", false}})}),
      Json::array(
          {O("Header", Json::array({Box({0.5, 1, 2}, true), C("WheetCutterManager", {{"WheetPartical", "Grain"}})}))}));
  return {{"objects", Json::array({Bar(), cutter, Hidden(O("Grain")), O("Wheat", Json::array(), row)})}};
}

TEST_F(FieldWorkTest, TwoHundredFiftyStalksFillTheWheatBarExactly) {
  Load(WheatScene(260));
  Sliderfilling& b = bar();
  EXPECT_FLOAT_EQ(b.MaxValue, WheetCutterManager::kMaxValue);
  GameObject& cutter = Obj("Cutter");
  // The cutter jumps straight onto one stalk per frame, so each frame brings exactly one new
  // contact.
  for (int k = 0; k < 249; ++k) {
    cutter.transform().SetPosition({2.0f + k, 0, 0});
    Run(1);
  }
  // The extra frame lets the bar catch up with the last stalk. At 0.8 each, 249 stalks make 199.2,
  // just short of the 200 that the next one reaches.
  Run(1);
  EXPECT_FALSE(b.full()) << "249 stalks";
  EXPECT_TRUE(b.IsOnce);
  cutter.transform().SetPosition({2.0f + 249, 0, 0});
  Run(2);
  EXPECT_TRUE(b.full()) << "the 250th fills it";
  EXPECT_FALSE(b.IsOnce);
  for (int k = 250; k < 260; ++k) {
    cutter.transform().SetPosition({2.0f + k, 0, 0});
    Run(1);
  }
  Run(1);
  // The value itself is not capped: 260 stalks make 208, while the fill image stays at 1.
  EXPECT_NEAR(b.currentValue, 260 * 0.8f, 0.01f) << "further stalks still add";
  EXPECT_FLOAT_EQ(Obj("Bar/Fill").GetComponent<Image>()->fillAmount, 1.0f);
  // Fifteen frames are 0.3 s, longer than the 0.2 s for which a cut stalk remains.
  Run(15);
  EXPECT_EQ(engine.FindGameObjectsWithTag("wheet").size(), 0u) << "every cut stalk is gone";
}

TEST_F(FieldWorkTest, CutStalksGoAfterAFifthOfASecondAndTheGrainFollowsItsOwnDelays) {
  Load(WheatScene(1));
  GameObject& cutter = Obj("Cutter");
  cutter.transform().SetPosition({2, 0, 0});
  Run(1);
  // Taken after the frame that made the contact, so every wait below is checked a little before
  // and a little after its delay.
  const double entry = Time::GameTime();
  EXPECT_NEAR(bar().currentValue, 0.8f, 1e-6f) << "at once";
  ASSERT_NE(engine.Find("Stalk0"), nullptr);
  // Out again within the 0.2 s, so an exit is seen too.
  cutter.transform().SetPosition({-5, 0, 0});
  Run(1);
  // The exit comes one step after the entry. The grain should therefore show from about 2 s to
  // about 3.02 s after the entry, each change timed from its own event.
  const double exit = Time::GameTime();
  while (Time::GameTime() < entry + 0.15) Run(1);
  EXPECT_NE(engine.Find("Stalk0"), nullptr);
  while (Time::GameTime() < entry + 0.3) Run(1);
  EXPECT_EQ(engine.Find("Stalk0"), nullptr);
  while (Time::GameTime() < entry + 1.9) Run(1);
  EXPECT_FALSE(Obj("Grain").activeSelf());
  while (Time::GameTime() < entry + 2.1) Run(1);
  EXPECT_TRUE(Obj("Grain").activeSelf()) << "2 s after the stalk came in";
  while (Time::GameTime() < exit + 2.9) Run(1);
  EXPECT_TRUE(Obj("Grain").activeSelf());
  while (Time::GameTime() < exit + 3.1) Run(1);
  EXPECT_FALSE(Obj("Grain").activeSelf()) << "3 s after it went out";
}

// ---------------------------------------------------------------------------------------------
// Sowing on foot

Json SowingScene() {
  // The farmer starts at x = -20, outside the acre that reaches from -10 to 10, so the test can
  // choose the moment he enters. Being kinematic, he stays where SetPosition puts him.
  Json farmer = At(
      O("Farmer",
        Json::array(
            {C("Rigidbody", {{"isKinematic", true}, {"useGravity", false}}),
             C("CapsuleCollider", {{"isTrigger", true}, {"radius", 0.4}}), C("FarmerMovement", {{"ForwardSpeed", 0.5}}),
             C("SeccondLevelManHandler", {{"MainPlayer", "Farmer/Walking"}, {"BeejWalaPlayer", "Farmer/Sowing"}})}),
        Json::array({O("Walking"), Hidden(O("Sowing"))})),
      {-20, 0, 0});
  farmer["rotation"] = {0, 90, 0};
  return {{"objects", Json::array({Bar(), farmer, Tagged(O("Acre", Json::array({Box({20, 4, 20}, true)})), "field")})}};
}

TEST_F(FieldWorkTest, SowingAddsOnlyWhileTheStickMovesInsideAField) {
  Load(SowingScene());
  GameObject& farmer = Obj("Farmer");
  farmer.transform().SetPosition({0, 0, 0});
  Run(2);
  EXPECT_TRUE(Obj("Farmer/Sowing").activeSelf()) << "the sowing model takes over inside";
  EXPECT_FALSE(Obj("Farmer/Walking").activeSelf());
  Run(20);
  EXPECT_FLOAT_EQ(bar().currentValue, 0.0f) << "standing still sows nothing";
  // The inputs cover both axes, both signs and a push as small as 0.05. Each must add the same
  // amount per step, so progress depends on the stick being moved and not on how far.
  struct Case {
    const char* axis;
    float value;
  } inputs[] = {{"Vertical", 1.0f}, {"Horizontal", -0.05f}, {"Vertical", -0.3f}};
  for (const Case& in : inputs) {
    const float before = bar().currentValue;
    engine.input().SetAxis(in.axis, in.value);
    Run(10);
    // Releasing the axis keeps the next case down to its own input.
    engine.input().SetAxis(in.axis, 0.0f);
    EXPECT_NEAR(bar().currentValue - before, 10 * SeccondLevelManHandler::kPerStep, 1e-4f) << in.axis << in.value;
  }
  farmer.transform().SetPosition({30, 0, 0});
  Run(2);
  EXPECT_TRUE(Obj("Farmer/Walking").activeSelf());
  EXPECT_FALSE(Obj("Farmer/Sowing").activeSelf());
  // The baseline is read after the farmer has left, so the full push that follows must add nothing
  // at all.
  const float outside = bar().currentValue;
  engine.input().SetAxis("Vertical", 1.0f);
  Run(10);
  EXPECT_FLOAT_EQ(bar().currentValue, outside) << "walking outside a field sows nothing";
}

// ---------------------------------------------------------------------------------------------
// The clock

TEST_F(FieldWorkTest, FarmComponentsStartTheClockOnlyWhereNoLevelHudHoldsIt) {
  // A farm scene of its own: a pause left over is cleared.
  Time::SetTimeScale(0.0f);
  // The scale is already zero when the scene loads, so the farm components have to restore it
  // themselves while the clock stands still.
  Load(SowingScene());
  Run(1);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);

  // In a level the HUD's objective dialog holds the level almost still; the farm does not undo it.
  Engine e;
  // The first half left the scale at 1, so the slow value expected below has to come from the HUD
  // and then survive three frames beside the farm components. Both engines share the one static
  // clock, but only this one is stepped from here on.
  Json scene = SowingScene();
  scene["objects"].insert(scene["objects"].begin(), O("HUD", Json::array({C("Gameplayhud")})));
  e.scenes().LoadSceneFromJson("Level", scene);
  for (int i = 0; i < 3; ++i) e.Frame(kStep);
  EXPECT_FLOAT_EQ(Time::TimeScale(), Gameplayhud::kObjectiveTimeScale);
}

}  // namespace
}  // namespace tw
