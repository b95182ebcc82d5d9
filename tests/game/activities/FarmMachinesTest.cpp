// Farm machines and riding, on a small farm built with the real scene loader and Bullet world: a
// walking farmer, a tractor with its seat, hitch and riding point, a plough at a tool point, a
// second machine at a "ridingPoint", and a road vehicle of the car package.

#include <gtest/gtest.h>

#include "game/activities/DriverRidingHandler.h"
#include "game/activities/FarmMachineDrive.h"
#include "game/activities/FarmerMovement.h"
#include "game/activities/FarmingToolControle.h"
#include "game/activities/MachineAnimationHandler.h"
#include "game/activities/RCC_EnterExitCar.h"
#include "game/activities/RidingButtonHandling.h"
#include "game/activities/RotaionController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/MinimapMarker.h"
#include "platform/log/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Time.h"
#include "platform/vehicles/RCC_CarControllerV3.h"
#include "platform/vehicles/RCC_FPSPlayer.h"
#include "platform/vehicles/RCC_Settings.h"

namespace tw {
namespace {

// Frame counts therefore translate directly to time: 50 frames are one second.
constexpr double kStep = 0.02;  // one physics step per frame

// Components that need "enabled" are written out as plain JSON instead, since this helper sets
// only type and fields.
Json C(const std::string& type, Json fields = Json::object()) { return {{"type", type}, {"fields", fields}}; }
Json Box(Json size, bool trigger, Json center = {0, 0, 0}) {
  return C("BoxCollider", {{"size", size}, {"isTrigger", trigger}, {"center", center}});
}
Json O(const std::string& name, Json components = Json::array(), Json children = Json::array()) {
  return {{"name", name}, {"components", components}, {"children", children}};
}
// Takes the object by value and returns the changed copy, as do Hidden and Tagged, so the calls
// can be nested inside one scene literal.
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

// The farm. The tractor stands at (10, 1, 0) facing +z; its riding point is on its left, its hitch
// behind it; the plough waits at the tool point 8 m behind the tractor.
Json Farm(bool withSeat = true, bool withHitch = true) {
  // Child positions are relative to the tractor: the riding point at -2.5 lands at world x 7.5,
  // which is where the tests send the farmer.
  Json tractorParts = Json::array({
      At(O("smoke", Json::array({C("ParticleSystem", {{"preset", "smoke"}, {"emissionEnabled", false}})})),
         {0.4, 1.8, 1.0}),
      At(Tagged(O("RidingPoint", Json::array({Box({2, 3, 2}, true)})), "ridingPointTractor"), {-2.5, 0, 0}),
      Hidden(O("Driver", Json::array({C("Animator")}))),
      Hidden(O("MachineCam")),
      Hidden(O("WorkLamp")),
      O("ParkedFlag"),
  });
  // Tests leave out the seat or the hitch to see how far mounting or connecting gets without it.
  if (withSeat) tractorParts.push_back(At(O("FarmerChild"), {0, 1.2, -0.2}));
  if (withHitch) tractorParts.push_back(At(O("toolchild"), {0, 0.1, -3.0}));
  // Drive and tool control start disabled and the body kinematic, so nothing moves until the
  // machine is mounted. The trigger box behind reaches back to z -4.2 and is what meets the
  // plough's capsule, whose near side is at -7: about 2.8 m of reversing.
  Json tractor = At(Tagged(O("Tractor",
                             Json::array({C("Rigidbody", {{"isKinematic", true}, {"mass", 2000}, {"constraints", 80}}),
                                          Box({2, 1.5, 3.4}, false),
                                          Box({2.4, 2, 2}, true, {0, 0, -3.2}),
                                          {{"type", "FarmMachineDrive"}, {"enabled", false}},
                                          {{"type", "FarmingToolControle"},
                                           {"enabled", false},
                                           {"fields",
                                            {{"connectbtn", "UI/Connect"},
                                             {"Unconnectbtn", "UI/Disconnect"},
                                             {"animation", "UI/ToolAnim"},
                                             {"PariclarJointpointTH", "JointTH"},
                                             {"PariclarJointpointCutert", "JointCutter"},
                                             {"anim", "Tractor"},
                                             {"cutterAnim", "Plough/Body"}}}},
                                          C("Animator")}),
                             tractorParts),
                           "Player"),
                    {10, 1, 0});
  // The root carries only the trigger capsule, while Body is a rigidbody of its own without
  // gravity. Hitching therefore has to carry a separate body along, and after release Body can
  // fall while the root stays.
  Json plough = At(Tagged(O("Plough", Json::array({C("CapsuleCollider", {{"isTrigger", true}, {"radius", 1.0}})}),
                            Json::array({At(O("Body",
                                              Json::array({C("Rigidbody", {{"useGravity", false}, {"mass", 300}}),
                                                           Box({1.6, 0.4, 1.0}, false), C("Animator")}),
                                              Json::array({Tagged(O("Share", Json::array({Box({1, 0.4, 1}, true)}),
                                                                    Json::array({O("MarkPoint")})),
                                                                  "hull")})),
                                            {0, 0.4, 0}),
                                         O("mapmarker", Json::array({C("MinimapMarker")}))})),
                          "tool"),
                   {10, 0.6, -8});
  // These start hidden, so seeing one shown proves that a component switched it on.
  Json ui = O("UI", Json::array(),
              Json::array({Hidden(O("RideTractor")), Hidden(O("RideMachine")), Hidden(O("Unride")),
                           Hidden(O("Connect")), Hidden(O("Disconnect")), Hidden(O("ToolAnim"))}));
  // The body is kinematic, so tests can place the farmer by his transform, and the trigger capsule
  // still meets the riding points.
  Json farmer = At(O("Farmer",
                     Json::array({C("Rigidbody", {{"isKinematic", true}, {"useGravity", false}}),
                                  C("CapsuleCollider", {{"isTrigger", true}, {"radius", 0.4}, {"height", 1.8}}),
                                  C("DriverRidingHandler",
                                    {{"Ridingbutton", "UI/RideTractor"}, {"RidingbuttonThreasure", "UI/RideMachine"}}),
                                  C("FarmerMovement", {{"anim", "Farmer/Model"}, {"particle", "Farmer/FeetDust"}})}),
                     Json::array({O("Model", Json::array({C("Animator")})), Hidden(O("FeetDust")), O("FarmerCam")})),
                   {0, 1, 0});
  // Fields name their objects by path as the scene is loaded. Later, parking moves the farmer to
  // Tractor/FarmerChild/Farmer, so tests must look him up by his new path.
  Json riding = O("Riding", Json::array({C("RidingButtonHandling", {{"Ridingbutton", "UI/RideTractor"},
                                                                    {"UnRidingbutton", "UI/Unride"},
                                                                    {"HideableObject", {"Tractor/ParkedFlag"}},
                                                                    {"ShowableObject", {"Tractor/WorkLamp"}},
                                                                    {"RidingPointGameobject", "Tractor/RidingPoint"},
                                                                    {"DriverPerson", "Tractor/Driver"},
                                                                    {"DriverAnim", "Tractor/Driver"},
                                                                    {"ThirdPerson", "Farmer"},
                                                                    {"Machine", "Tractor"},
                                                                    {"MachineCamera", "Tractor/MachineCam"},
                                                                    {"ThirdpersonCamera", "Farmer/FarmerCam"},
                                                                    {"CameraTrauck", "TransitionCam"}})}));
  // Its tag is the beginning of the tractor's "ridingPointTractor", so a loose tag comparison
  // would show the wrong button.
  Json other = At(Tagged(O("SprayerPoint", Json::array({Box({2, 3, 2}, true)})), "ridingPoint"), {-20, 1, 0});
  // The ground box is 1 m thick and centred at -0.5, which puts its surface at y 0. Both joint
  // markers start shown and the delivery marker off, so connecting a tool has to flip them.
  return {{"objects",
           Json::array({At(O("Ground", Json::array({Box({300, 1, 300}, false)})), {0, -0.5, 0}), farmer, tractor,
                        plough, ui, riding, other, Hidden(O("TransitionCam")), O("JointTH"), O("JointCutter"),
                        Tagged(O("Delivery", Json::array({C("MinimapMarker", {{"shown", false}})})), "endpoint")})}};
}

class FarmTest : public ::testing::Test {
 protected:
  // Time scale is static and outlives an engine, so a value left by another test is cleared here.
  void SetUp() override { Time::SetTimeScale(1.0f); }
  // The two frames let components start and physics register the bodies before a test acts.
  void Load(Json scene = Farm()) {
    engine.scenes().LoadSceneFromJson("Farm", scene);
    Run(2);
  }
  void Run(int steps) {
    for (int i = 0; i < steps; ++i) engine.Frame(kStep);
  }
  // Rounds to the nearest step: if 1.1 / 0.02 comes out a hair under 55, truncating would lose a
  // step.
  void RunSeconds(double s) { Run(static_cast<int>(s / kStep + 0.5)); }
  // Goes through the inactive objects as well, which most lookups here need. Paths follow the
  // current parent, so they change when something is parked or hitched. An unknown path fails the
  // test and throws, because a reference cannot stand for nothing.
  GameObject& Obj(const std::string& path) {
    GameObject* g = nullptr;
    for (GameObject* o : engine.AllObjects()) {
      if (o->Path() == path) g = o;
    }
    EXPECT_NE(g, nullptr) << path;
    if (!g) throw std::runtime_error("no " + path);
    return *g;
  }
  // Reads the object's own flag, not its parents', so a child can count as shown under a hidden
  // parent.
  bool Shown(const std::string& path) { return Obj(path).activeSelf(); }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Obj(path).GetComponent<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
  }
  // Walks the farmer (a kinematic body) to `p` and lets the physics see it.
  void WalkTo(Vector3 p) {
    // A few steps are needed because trigger contacts change only when physics runs, not when the
    // transform is set.
    Obj("Farmer").transform().SetPosition(p);
    Run(3);
  }
  Engine engine;
};

// ---------------------------------------------------------------------------------------------
// Riding

TEST_F(FarmTest, MountingLetsTheMachineGoAtOnceAndStartsItsScriptsLater) {
  Load();
  RidingButtonHandling& riding = Get<RidingButtonHandling>("Riding");
  Rigidbody& body = Get<Rigidbody>("Tractor");
  FarmMachineDrive& drive = Get<FarmMachineDrive>("Tractor");
  ASSERT_TRUE(body.isKinematic);
  // Called directly, so the farmer need not stand at the riding point; he is still at the origin.
  riding.MachineEnabvlingComponent();

  // Everything from here to the first RunSeconds happens inside the call, before a frame has
  // passed.
  EXPECT_FALSE(body.isKinematic) << "free to move from the press";
  EXPECT_FALSE(drive.enabled()) << "its own scripts wait InvokeTimeforMachine";
  EXPECT_FALSE(Get<FarmingToolControle>("Tractor").enabled());
  EXPECT_TRUE(Get<ParticleSystem>("Tractor/smoke").isEmitting());
  EXPECT_FALSE(Shown("Tractor/RidingPoint"));
  EXPECT_TRUE(Shown("UI/Unride"));
  EXPECT_TRUE(Shown("Tractor/Driver"));
  EXPECT_TRUE(Get<Animator>("Tractor/Driver").GetBool("riding"));
  // The lookup by this path already proves he was made a child of the seat.
  EXPECT_FALSE(Shown("Tractor/FarmerChild/Farmer")) << "the walking farmer is parked, hidden, on the seat";
  EXPECT_NEAR(
      (Obj("Tractor/FarmerChild/Farmer").transform().position() - Obj("Tractor/FarmerChild").transform().position())
          .magnitude(),
      0.0f, 1e-4f);
  EXPECT_TRUE(Shown("Tractor/MachineCam"));
  EXPECT_TRUE(Shown("TransitionCam"));

  // The checks at 0.9 s and 1.1 s bracket the one-second delay: nothing may start early, and both
  // scripts and the object swap must be done just after.
  RunSeconds(0.9);
  EXPECT_FALSE(drive.enabled());
  EXPECT_FALSE(body.isKinematic);
  EXPECT_FALSE(Shown("Tractor/WorkLamp"));
  RunSeconds(0.2);
  EXPECT_TRUE(drive.enabled());
  EXPECT_TRUE(Get<FarmingToolControle>("Tractor").enabled());
  EXPECT_TRUE(Get<Animator>("Tractor").enabled()) << "the engine's parts are not the machine's scripts";
  EXPECT_TRUE(Shown("Tractor/WorkLamp"));
  EXPECT_FALSE(Shown("Tractor/ParkedFlag"));
  EXPECT_TRUE(Shown("TransitionCam"));
  // That makes 2.1 s since mounting; the transition camera was still up at 1.1 s, so it outlasts
  // the scripts' start.
  RunSeconds(1.0);
  EXPECT_FALSE(Shown("TransitionCam")) << "the transition camera stays CameraWaitTime";

  // Driven a little, then left: frozen where it stopped, the farmer shown there after InvokeTime.
  engine.input().SetAxis("Vertical", 1.0f);
  RunSeconds(1.0);
  engine.input().SetAxis("Vertical", 0.0f);
  // Taken before leaving, since the farmer has to reappear at the seat of the moved tractor and
  // not where he got on.
  const Vector3 seat = Obj("Tractor/FarmerChild").transform().position();
  EXPECT_GT(seat.z, 1.0f) << "the tractor drove forward";
  riding.MachineDisabvlingComponent();
  EXPECT_TRUE(body.isKinematic);
  EXPECT_FALSE(drive.enabled());
  EXPECT_FALSE(Get<ParticleSystem>("Tractor/smoke").isEmitting());
  EXPECT_TRUE(Shown("Tractor/RidingPoint"));
  EXPECT_TRUE(Shown("UI/RideTractor"));
  EXPECT_FALSE(Shown("UI/Unride"));
  EXPECT_FALSE(Get<Animator>("Tractor/Driver").GetBool("riding"));
  EXPECT_TRUE(Shown("Tractor/ParkedFlag"));
  EXPECT_FALSE(Shown("Tractor/WorkLamp"));
  // Found under his plain path again: he leaves the seat at once, although he stays hidden until
  // the delay is over.
  EXPECT_FALSE(Shown("Farmer")) << "shown only after InvokeTime";
  EXPECT_TRUE(Shown("Tractor/Driver"));
  EXPECT_NEAR((Obj("Farmer").transform().position() - seat).magnitude(), 0.0f, 1e-4f);
  // 51 steps, one more than a second, so a call due at one second has run.
  RunSeconds(1.02);
  EXPECT_TRUE(Shown("Farmer"));
  EXPECT_TRUE(Shown("Farmer/FarmerCam"));
  EXPECT_FALSE(Shown("Tractor/MachineCam"));
  EXPECT_FALSE(Shown("Tractor/Driver"));
}

// The stops in open field between the two points show that leaving a trigger hides its button.
// Both buttons are checked at each stop, so a point showing the other's button fails too.
TEST_F(FarmTest, EachRidingPointShowsOnlyItsOwnButtonWhileTheFarmerStandsThere) {
  Load();
  struct Case {
    Vector3 at;
    bool tractorButton, machineButton;
  } cases[] = {
      {{7.5f, 1, 0}, true, false},   // the tractor's riding point
      {{30, 1, 30}, false, false},   // open field
      {{-20, 1, 0}, false, true},    // the other machine's "ridingPoint"
      {{30, 1, -30}, false, false},  // and away again
  };
  for (const Case& c : cases) {
    WalkTo(c.at);
    EXPECT_EQ(Shown("UI/RideTractor"), c.tractorButton) << c.at.x;
    EXPECT_EQ(Shown("UI/RideMachine"), c.machineButton) << c.at.x;
  }
}

TEST_F(FarmTest, FarmerWalksAndTurnsWithTheStickAndFreezesWhenItIsLetGo) {
  Load();
  GameObject& farmer = Obj("Farmer");
  FarmerMovement& walk = Get<FarmerMovement>("Farmer");
  engine.input().SetAxis("Vertical", 1.0f);
  Run(50);  // 1 s
  // From z 0, one second at full stick covers a distance equal to the speed.
  EXPECT_NEAR(farmer.transform().position().z, walk.ForwardSpeed, 0.1f);
  EXPECT_TRUE(Get<Animator>("Farmer/Model").enabled());
  EXPECT_TRUE(Shown("Farmer/FeetDust"));
  engine.input().SetAxis("Vertical", 0.0f);
  engine.input().SetAxis("Horizontal", 0.5f);
  Run(50);
  // Half stick for one second turns by half of RotationSpeed, counted from a heading of 0.
  EXPECT_NEAR(farmer.transform().eulerAngles().y, 0.5f * walk.RotationSpeed, 1.0f);
  engine.input().SetAxis("Horizontal", 0.0f);
  // A single step is enough: letting go switches the animator off at once instead of blending to
  // an idle pose.
  Run(1);
  EXPECT_FALSE(Get<Animator>("Farmer/Model").enabled()) << "frozen in pose";
  EXPECT_FALSE(Shown("Farmer/FeetDust"));
}

TEST_F(FarmTest, ShorterHideableListEndsTheSwapLoopWhereItEnds) {
  Json farm = Farm();
  for (Json& o : farm["objects"]) {
    if (o["name"] == "Riding") {
      o["components"][0]["fields"]["ShowableObject"] = {"Tractor/WorkLamp", "Tractor/MachineCam"};
      // An explicit empty array, because assigning empty braces would store null.
      o["components"][0]["fields"]["HideableObject"] = Json::array();
    }
  }
  Load(farm);
  LogCapture log;
  Get<RidingButtonHandling>("Riding").MachineEnabvlingComponent();
  RunSeconds(1.1);
  // Entry 1, the machine camera, is shown by mounting anyway, so it cannot tell where the loop
  // ended; the log line below does.
  EXPECT_TRUE(Shown("Tractor/WorkLamp")) << "entry 0 is shown before its missing pair ends the loop";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "2 objects to show while riding, 0 to hide"));
  // The mismatch ends only the swap loop; the machine's scripts still start.
  EXPECT_TRUE(Get<FarmMachineDrive>("Tractor").enabled());
  Get<RidingButtonHandling>("Riding").MachineDisabvlingComponent();
  EXPECT_TRUE(Shown("Tractor/WorkLamp")) << "nothing to hide on foot: the loop does not run";
  EXPECT_TRUE(Get<Rigidbody>("Tractor").isKinematic) << "the rest of the dismount runs";
}

// ---------------------------------------------------------------------------------------------
// Tools

TEST_F(FarmTest, ToolConnectedThenDisconnectedStaysWhereTheHitchWasAndFalls) {
  Load();
  RidingButtonHandling& riding = Get<RidingButtonHandling>("Riding");
  // Mounting comes first because the tractor is frozen and its tool control disabled until then;
  // 1.1 s covers the delayed start.
  riding.MachineEnabvlingComponent();
  RunSeconds(1.1);
  // Back the tractor up to the plough.
  engine.input().SetAxis("Vertical", -1.0f);
  // Reverses for at most 200 steps, four seconds, and stops as soon as the button appears, so the
  // tractor does not roll far over the plough.
  for (int i = 0; i < 200 && !Shown("UI/Connect"); ++i) Run(1);
  engine.input().SetAxis("Vertical", 0.0f);
  ASSERT_TRUE(Shown("UI/Connect")) << "the tool point offers the connect button";
  FarmingToolControle& hitch = Get<FarmingToolControle>("Tractor");
  // The touched tool is remembered in temp, and that is what the connect button will attach.
  ASSERT_EQ(hitch.temp.Get(), &Obj("Plough"));

  hitch.ConnectingManager();
  // The reference stays good when the plough is released and its path changes back, so the later
  // checks keep using it.
  GameObject& plough = Obj("Tractor/toolchild/Plough");
  // Compared exactly: the tool is placed on the hitch at once, not moved there over frames.
  EXPECT_EQ(plough.transform().position(), Obj("Tractor/toolchild").transform().position());
  // The tool point's trigger stays off while hitched and must come back on release, or the plough
  // could not be picked up again.
  EXPECT_FALSE(plough.GetComponent<CapsuleCollider>()->enabled());
  EXPECT_TRUE(Get<Animator>("Tractor/toolchild/Plough/Body").GetBool("cutterOn"));
  EXPECT_FALSE(hitch.isAnimating);
  EXPECT_FALSE(Shown("JointTH"));
  EXPECT_FALSE(Shown("JointCutter"));
  EXPECT_TRUE(Shown("UI/Disconnect"));
  EXPECT_TRUE(Shown("UI/ToolAnim"));
  EXPECT_FALSE(Get<MinimapMarker>("Tractor/toolchild/Plough/mapmarker").shown);
  EXPECT_TRUE(Get<MinimapMarker>("Delivery").shown) << "the map now points to the delivery goal";

  // Drive off with it: it goes along.
  engine.input().SetAxis("Vertical", 1.0f);
  RunSeconds(1.5);
  engine.input().SetAxis("Vertical", 0.0f);
  // Half a second without throttle lets the tractor settle before positions are compared.
  RunSeconds(0.5);
  const Vector3 hitchAt = Obj("Tractor/toolchild").transform().position();
  EXPECT_NEAR((plough.transform().position() - hitchAt).magnitude(), 0.0f, 0.05f);
  // Body sits 0.4 above the plough's root in the scene, and the straight drive leaves that offset
  // upright.
  EXPECT_NEAR((Obj("Tractor/toolchild/Plough/Body").transform().position() - (hitchAt + Vector3{0, 0.4f, 0})).magnitude(),
              0.0f, 0.05f)
      << "its first child, a body of its own, is carried along";

  hitch.UnConnectingManager();
  EXPECT_EQ(plough.transform().parent(), nullptr);
  // Release must keep the world position; keeping the local one instead would throw the plough to
  // near the origin.
  EXPECT_NEAR((plough.transform().position() - hitchAt).magnitude(), 0.0f, 1e-3f);
  EXPECT_TRUE(plough.GetComponent<CapsuleCollider>()->enabled());
  // The scene turned gravity off for this body, so it is the disconnect that turned it on.
  EXPECT_TRUE(Get<Rigidbody>("Plough/Body").useGravity);
  EXPECT_FALSE(Shown("UI/Disconnect"));
  EXPECT_TRUE(Shown("UI/Connect"));
  EXPECT_FALSE(Shown("UI/ToolAnim"));
  EXPECT_TRUE(Shown("JointTH"));
  EXPECT_TRUE(Get<MinimapMarker>("Plough/mapmarker").shown);
  EXPECT_FALSE(Get<MinimapMarker>("Delivery").shown);
  const float heightBefore = Obj("Plough/Body").transform().position().y;
  RunSeconds(1.0);
  const float heightAfter = Obj("Plough/Body").transform().position().y;
  EXPECT_LT(heightAfter, heightBefore - 0.05f) << "its first child falls";
  EXPECT_GT(heightAfter, 0.0f) << "onto the ground";
  // The root has no rigidbody, so it stays at the old hitch point while its child drops.
  EXPECT_NEAR((Obj("Plough").transform().position() - hitchAt).magnitude(), 0.0f, 1e-3f);
}

TEST_F(FarmTest, ToolAnimationAndCutterButtonsToggle) {
  Load();
  // The tool control is still disabled here, as nobody has mounted; its button handlers work
  // regardless because they are called directly.
  FarmingToolControle& hitch = Get<FarmingToolControle>("Tractor");
  Animator& tractor = Get<Animator>("Tractor");
  Animator& cutter = Get<Animator>("Plough/Body");
  hitch.AnimationHandling();
  // The two flags run opposite to each other: tractor on and cutter still after the first press,
  // the reverse after the second.
  EXPECT_TRUE(tractor.GetBool("cutterOn"));
  EXPECT_FALSE(cutter.GetBool("rotate"));
  hitch.AnimationHandling();
  EXPECT_FALSE(tractor.GetBool("cutterOn"));
  EXPECT_TRUE(cutter.GetBool("rotate"));

  GameObject* machine = engine.CreateGameObject("Cutter");
  auto* anim = machine->AddComponent<Animator>();
  GameObject* button = engine.CreateGameObject("CutterButton");
  button->SetActive(false);
  auto* handler = machine->AddComponent<MachineAnimationHandler>();
  handler->anim = Ref<Animator>(anim);
  handler->AnimationButton = Ref<GameObject>(button);
  // The first press switches on, then the presses alternate.
  const bool cutterAfter[] = {true, false, true};
  for (int press = 0; press < 3; ++press) {
    handler->Animaterbtnclick();
    EXPECT_EQ(anim->GetBool("cutterOn"), cutterAfter[press]) << "press " << press + 1;
  }
  handler->JointUnjointbtn();
  // The joint button toggles as well: the first press clears isJoint and shows the animation
  // button, the second hides it.
  EXPECT_TRUE(button->activeSelf());
  EXPECT_FALSE(handler->isJoint);
  handler->JointUnjointbtn();
  EXPECT_FALSE(button->activeSelf());

  auto* rotation = machine->AddComponent<RotaionController>();
  rotation->anim = Ref<Animator>(anim);
  rotation->AnimationHandling();
  EXPECT_FLOAT_EQ(anim->GetFloat("Blend"), 0.5f);
  // Presses alternate Blend between 0.5 and 1. The next would give 1, but Rotate flips the state,
  // so 0.5 comes again and 1 follows one press later.
  rotation->Rotate();
  rotation->AnimationHandling();
  EXPECT_FLOAT_EQ(anim->GetFloat("Blend"), 0.5f) << "Rotate flipped the next press back to 0.5";
  rotation->AnimationHandling();
  EXPECT_FLOAT_EQ(anim->GetFloat("Blend"), 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Missing scene objects: the handler stops at that step, the steps before it stay done.

TEST_F(FarmTest, MountWithoutASeatStopsBeforeParkingTheFarmer) {
  Load(Farm(/*withSeat=*/false));
  LogCapture log;
  // Guard catches the handler's failure and logs it, so the test goes on and can look at the state
  // left behind.
  engine.Guard(nullptr, "mount", [&] { Get<RidingButtonHandling>("Riding").MachineEnabvlingComponent(); });
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no seat \"FarmerChild\""));
  // This pins the order of mounting: body, smoke, riding point, button and driver come before the
  // seat lookup; parking the farmer and switching cameras come after it.
  EXPECT_FALSE(Get<Rigidbody>("Tractor").isKinematic);
  EXPECT_TRUE(Get<ParticleSystem>("Tractor/smoke").isEmitting());
  EXPECT_FALSE(Shown("Tractor/RidingPoint"));
  EXPECT_TRUE(Shown("UI/Unride"));
  EXPECT_TRUE(Get<Animator>("Tractor/Driver").GetBool("riding"));
  EXPECT_TRUE(Shown("Farmer")) << "not parked";
  EXPECT_EQ(Obj("Farmer").transform().parent(), nullptr);
  EXPECT_FALSE(Shown("Tractor/MachineCam"));
  // The delayed start was queued before the seat lookup failed, so the drive still comes on a
  // second later.
  RunSeconds(1.1);
  EXPECT_TRUE(Get<FarmMachineDrive>("Tractor").enabled()) << "the delayed step was scheduled first";
}

TEST_F(FarmTest, ConnectWithoutAHitchStopsBeforeParentingAndWithoutAToolDoesNothing) {
  Load(Farm(true, /*withHitch=*/false));
  FarmingToolControle& hitch = Get<FarmingToolControle>("Tractor");
  hitch.ConnectingManager();
  // True is the untouched starting value; a connect that went through would have cleared it.
  EXPECT_TRUE(hitch.isAnimating) << "no tool touched yet: no effect";
  EXPECT_TRUE(Get<CapsuleCollider>("Plough").enabled());

  // Set by hand in place of reversing up to the plough, which leaves the missing hitch as the only
  // obstacle.
  hitch.temp = Ref<GameObject>(&Obj("Plough"));
  LogCapture log;
  engine.Guard(nullptr, "connect", [&] { hitch.ConnectingManager(); });
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no hitch \"toolchild\""));
  // The cutter flag, isAnimating and the capsule are changed before the hitch is looked up;
  // parenting, joint markers and the disconnect button wait until after it.
  EXPECT_TRUE(Get<Animator>("Plough/Body").GetBool("cutterOn"));
  EXPECT_FALSE(hitch.isAnimating);
  EXPECT_FALSE(Get<CapsuleCollider>("Plough").enabled());
  EXPECT_EQ(Obj("Plough").transform().parent(), nullptr);
  EXPECT_TRUE(Shown("JointTH")) << "the markers are after the failed step";
  EXPECT_FALSE(Shown("UI/Disconnect"));
}

// ---------------------------------------------------------------------------------------------
// Road vehicle

// A car of the package on four wheels beside the farmer, with the enter-exit component; the farmer
// carries the package's walking player facing it.
Json RoadScene() {
  Json wheels = Json::array();
  // Offsets as x and z from the car's centre, front pair first.
  const float places[4][2] = {{-0.8f, 1.3f}, {0.8f, 1.3f}, {-0.8f, -1.3f}, {0.8f, -1.3f}};
  for (int k = 0; k < 4; ++k) {
    wheels.push_back(At(O("Wheel" + std::to_string(k), Json::array({C("WheelCollider", {{"radius", 0.35}})})),
                        {places[k][0], -0.2, places[k][1]}));
  }
  // Goes into the same list as the wheels because that list becomes the car's children, giving the
  // button the path Pickup/GetOutButton.
  wheels.push_back(Hidden(O("GetOutButton")));
  Json car = At(O("Pickup",
                  Json::array({C("Rigidbody", {{"mass", 1200}}), Box({1.8, 0.6, 4.0}, false),
                               C("RCC_CarControllerV3", {{"canControl", false}}),
                               C("RCC_EnterExitCar", {{"getOutButton", "Pickup/GetOutButton"}})}),
                  wheels),
                {0, 0.8, 0});
  // Turned like this, the car shows its side to the walker at z -3. The side is at about z -0.9,
  // so 2.1 m away and inside the 4 m ray, and the ray at height 0.8 meets the middle of the body
  // box.
  car["rotation"] = {0, 90, 0};  // facing +x
  Json farmer =
      At(O("Walker", Json::array({C("RCC_FPSPlayer", {{"rayDistance", 4.0}, {"eyeHeight", 0.0}})})), {0, 0.8, -3});
  return {{"objects", Json::array({At(O("Ground", Json::array({Box({300, 1, 300}, false)})), {0, -0.5, 0}), car, farmer,
                                   At(O("FollowCam", Json::array({C("RCC_Camera")})), {0, 5, -10})})}};
}

TEST_F(FarmTest, RoadVehicleKeepsItsDriverOnEitherControllerTypeUntilTheGetOutButton) {
  for (RCC_ControllerType type : {RCC_ControllerType::Mobile, RCC_ControllerType::Keyboard}) {
    SCOPED_TRACE(type == RCC_ControllerType::Mobile ? "mobile" : "keyboard");
    // Each controller type gets its own engine and scene; the fixture's engine plays no part in
    // this test.
    Engine e;
    // Set before the scene is loaded, so the components start up with the type under test.
    RCC_Settings::Instance().controllerType = type;
    Time::SetTimeScale(1.0f);
    e.scenes().LoadSceneFromJson("Road", RoadScene());
    auto run = [&](double s) {
      for (int i = 0; i < static_cast<int>(s / kStep + 0.5); ++i) e.Frame(kStep);
    };
    run(0.1);
    GameObject* car = e.Find("Pickup");
    GameObject* walker = e.Find("Walker");
    ASSERT_TRUE(car && walker);
    auto* seat = car->GetComponent<RCC_EnterExitCar>();
    GameObject* button = seat->getOutButton.Get();
    ASSERT_NE(button, nullptr);
    auto* controller = car->GetComponent<RCC_CarControllerV3>();
    // The scene gives neither a get-out position nor a camera, so the component has to create the
    // one and find the other itself.
    ASSERT_NE(seat->getOutPosition.Get(), nullptr);
    EXPECT_EQ(seat->getOutPosition->name(), "Get Out Position");
    EXPECT_EQ(seat->getOutPosition->transform().localPosition(), (Vector3{-3, 0, 0}));
    EXPECT_EQ(seat->carCamera->name(), "FollowCam");

    ASSERT_TRUE(walker->GetComponent<RCC_FPSPlayer>()->GetIn()) << "the walking player faces the car";
    EXPECT_TRUE(seat->isPlayerIn);
    EXPECT_TRUE(seat->opened);
    EXPECT_FALSE(walker->activeSelf());
    EXPECT_EQ(walker->transform().parent(), &car->transform());
    EXPECT_TRUE(controller->engineRunning);
    run(0.5);
    // The scene started the car with canControl off, so getting in is what handed over control.
    EXPECT_TRUE(controller->canControl);
    EXPECT_FALSE(button->activeSelf()) << "the guard holds the get-out control back";
    run(3.0);
    // 3.5 s after getting in, he must still be seated on both controller types: only the button or
    // a call to GetOut ends the ride.
    EXPECT_TRUE(seat->isPlayerIn) << "still driving long after the guard";
    EXPECT_TRUE(button->activeSelf());

    // Read before leaving, while the car stands where he gets out. With the car facing +x, its
    // local -3 on x points to world +z, the side away from where he got in.
    const Vector3 out = seat->getOutPosition->transform().position();
    seat->GetOut();
    EXPECT_FALSE(seat->isPlayerIn);
    EXPECT_FALSE(seat->opened);
    EXPECT_TRUE(walker->activeSelf());
    EXPECT_EQ(walker->transform().parent(), nullptr);
    EXPECT_NEAR((walker->transform().position() - out).magnitude(), 0.0f, 1e-3f);
    // The car may lean on its wheels, but the walker must come out upright, with only his heading
    // free.
    EXPECT_NEAR(walker->transform().eulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(walker->transform().eulerAngles().z, 0.0f, 1e-3f);
    run(0.1);
    EXPECT_FALSE(controller->canControl);
    EXPECT_FALSE(button->activeSelf());

    // An "Act" right after leaving (a get-in that runs by itself) does not put him back in.
    car->SendMessage("Act", EncodeObjectRef(walker));
    // Only 0.1 s has passed since leaving, so the request is refused; the same one is accepted a
    // second later.
    EXPECT_FALSE(seat->isPlayerIn);
    run(1.0);
    car->SendMessage("Act", EncodeObjectRef(walker));
    EXPECT_TRUE(seat->isPlayerIn) << "once the guard is over he may get in again";
  }
}

}  // namespace
}  // namespace tw
