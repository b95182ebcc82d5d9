// Trigger and collision hooks in a real Bullet world: who gets them, how often, and what
// switching objects off or pausing time does.

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "tests/platform/physics/PhysicsTestKit.h"

namespace tw::test {
namespace {

// A sphere swept through a box at the origin, 0.2 m per step from x = -4 to x = +4.
struct SweepCase {
  const char* name;
  bool boxTrigger;
  BodyKind boxBody;
  bool sphereTrigger;
  BodyKind sphereBody;
  // Also the expected number of exits, because the sweep ends well clear of the box.
  int enters;  // on each side
  bool expectStays;
};

class SweepTest : public ::testing::TestWithParam<SweepCase> {};

// Both objects carry a recorder and must report the same counts, whichever of them is the trigger
// or has the body.
TEST_P(SweepTest, HooksFollowTheBodyRules) {
  const SweepCase& c = GetParam();
  Engine engine;
  GameObject* box = MakeBox(engine, "Box", {0, 0, 0}, {2, 2, 2}, c.boxTrigger, c.boxBody);
  GameObject* ball = MakeSphere(engine, "Ball", {-4, 0, 0}, 0.5f, c.sphereTrigger, c.sphereBody);
  // Without this a box with a dynamic body would fall, and a dynamic sphere would pick up speed
  // downwards between placements.
  if (c.boxBody != BodyKind::None) box->GetComponent<Rigidbody>()->useGravity = false;
  if (c.sphereBody != BodyKind::None) ball->GetComponent<Rigidbody>()->useGravity = false;
  // The 41 placements run from -4 to +4. Box half-width 1 plus radius 0.5 means overlap while |x|
  // is below 1.5, so the sphere is inside from s = 13 (x = -1.4) to s = 27 (x = 1.4), long enough
  // for stays between enter and exit.
  for (int s = 0; s <= 40; ++s) {
    ball->transform().SetPosition({-4.0f + 0.2f * s, 0, 0});
    Steps(engine, 1);
  }
  for (GameObject* g : {box, ball}) {
    SCOPED_TRACE(g->name());
    EXPECT_EQ(Rec(g).enters, c.enters);
    EXPECT_EQ(Rec(g).exits, c.enters);
    EXPECT_EQ(Rec(g).stays > 0, c.expectStays);
    // No row pairs a dynamic body with a solid partner, so the collision hook must stay silent
    // throughout.
    EXPECT_EQ(Rec(g).collisions, 0);
  }
}

// The rows add up to one rule: trigger hooks need at least one trigger and at least one rigidbody
// in the pair. Two bodiless colliders give 0 even when one is a trigger, and two solids give 0
// even when both are kinematic. The last argument turns the name field into the test's suffix, so
// names must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SweepTest,
    ::testing::Values(
        SweepCase{"KinematicIntoStaticTrigger", true, BodyKind::None, false, BodyKind::Kinematic, 1, true},
        SweepCase{"KinematicTriggerIntoStaticSolid", false, BodyKind::None, true, BodyKind::Kinematic, 1, true},
        SweepCase{"StaticMovedIntoStaticTrigger", true, BodyKind::None, false, BodyKind::None, 0, false},
        SweepCase{"KinematicIntoStaticSolid", false, BodyKind::None, false, BodyKind::Kinematic, 0, false},
        SweepCase{"KinematicIntoKinematicSolid", false, BodyKind::Kinematic, false, BodyKind::Kinematic, 0, false},
        SweepCase{"KinematicTriggerIntoKinematic", false, BodyKind::Kinematic, true, BodyKind::Kinematic, 1, true},
        SweepCase{"DynamicIntoStaticTrigger", true, BodyKind::None, false, BodyKind::Dynamic, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContactEvents, StayEveryStepAndExitInTheStepOfSeparation) {
  Engine engine;
  GameObject* zone = MakeBox(engine, "Zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* ball = MakeSphere(engine, "Ball", {0, 0, 0}, 0.5f, false, BodyKind::Kinematic);
  Steps(engine, 1);
  EXPECT_EQ(Rec(zone).enters, 1);
  // The step that raises the enter raises no stay; stays begin with the following step.
  EXPECT_EQ(Rec(zone).stays, 0);
  Steps(engine, 5);
  EXPECT_EQ(Rec(zone).stays, 5);
  EXPECT_EQ(Rec(ball).stays, 5);
  ball->transform().SetPosition({5, 0, 0});
  Steps(engine, 1);
  EXPECT_EQ(Rec(zone).exits, 1);
  EXPECT_EQ(Rec(ball).exits, 1);
  // The step of separation raises the exit in place of a stay, so the count remains at 5.
  EXPECT_EQ(Rec(zone).stays, 5);
  EXPECT_EQ(Rec(zone).enteredBy, std::vector<std::string>{"Ball"});
}

// Enters and exits need not balance: this test ends with three enters and no exit on the zone, so
// a handler that counts occupants by pairing them would drift.
TEST(ContactEvents, SwitchingOffInsideRaisesNoExitAndSwitchingOnInsideEnters) {
  Engine engine;
  GameObject* zone = MakeBox(engine, "Zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* ball = MakeSphere(engine, "Ball", {0, 0, 0}, 0.5f, false, BodyKind::Kinematic);
  Steps(engine, 2);
  ASSERT_EQ(Rec(zone).enters, 1);

  ball->SetActive(false);
  Steps(engine, 3);
  EXPECT_EQ(Rec(zone).exits, 0);
  ball->SetActive(true);
  Steps(engine, 1);
  // The ball never moved, yet coming back inside the zone is a new enter for both sides.
  EXPECT_EQ(Rec(zone).enters, 2);
  EXPECT_EQ(Rec(ball).enters, 2);

  // Disabling just the collider, with its object still active, follows the same rule as
  // deactivating the whole object.
  ball->GetComponent<SphereCollider>()->SetEnabled(false);
  Steps(engine, 2);
  EXPECT_EQ(Rec(zone).exits, 0);
  ball->GetComponent<SphereCollider>()->SetEnabled(true);
  Steps(engine, 1);
  EXPECT_EQ(Rec(zone).enters, 3);

  engine.Destroy(ball);
  Steps(engine, 3);
  EXPECT_EQ(Rec(zone).exits, 0);
  // The zone's box is the one collider left, so destroying the ball also took its shape out of the
  // world.
  EXPECT_EQ(engine.GetService<PhysicsWorld>().colliderCount(), 1u);
}

// Defined outside the test so the registry can name it.
class ThrowingListener : public Component {
 public:
  // The exception leaves the hook on purpose; the code that calls hooks has to catch it and log
  // its text.
  void OnTriggerEnter(Collider&) override { throw std::runtime_error("handler failed"); }
};

TEST(ContactEvents, DisabledComponentsStillHearTriggersAndAThrowingHandlerStopsOnlyItself) {
  Engine engine;
  LogCapture capture;
  GameObject* zone = engine.CreateGameObject("Zone");
  // Added ahead of the recorder, so if hooks run in component order, an exception that ended the
  // round would leave the recorder at 0.
  zone->AddComponent<ThrowingListener>();
  zone->AddComponent<BoxCollider>()->isTrigger = true;
  auto* recorder = zone->AddComponent<ContactRecorder>();
  // Disabling a component does not silence its contact hooks, so the recorder must still count the
  // enter.
  recorder->SetEnabled(false);
  MakeSphere(engine, "Ball", {0.5f, 0, 0}, 0.5f, false, BodyKind::Kinematic);
  Steps(engine, 1);
  EXPECT_EQ(recorder->enters, 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "handler failed"));
}

TEST(ContactEvents, NoStayWhileTimeIsStopped) {
  Engine engine;
  GameObject* zone = MakeBox(engine, "Zone", {0, 0, 0}, {2, 2, 2}, true);
  MakeSphere(engine, "Ball", {0, 0, 0}, 0.5f, false, BodyKind::Kinematic);
  Steps(engine, 3);
  // Three steps give one enter and two stays. The count is kept as a baseline, so the later checks
  // measure only what is added.
  int stays = Rec(zone).stays;
  engine.time().timeScale = 0.0f;
  Steps(engine, 10);
  EXPECT_EQ(Rec(zone).stays, stays);
  engine.time().timeScale = 1.0f;
  Steps(engine, 2);
  // Once time runs again the pair resumes with a stay per step, and the pause has not been taken
  // for a separation.
  EXPECT_EQ(Rec(zone).stays, stays + 2);
  EXPECT_EQ(Rec(zone).exits, 0);
}

TEST(ContactEvents, FallingBallCollidesOnceAndBothSidesHearIt) {
  Engine engine;
  GameObject* ground = MakeBox(engine, "Ground", {0, -0.5f, 0}, {20, 1, 20}, false);
  GameObject* ball = MakeSphere(engine, "Ball", {0, 2, 0}, 0.5f, false, BodyKind::Dynamic);
  // The ground's top is at y = 0 and the ball's underside starts at 1.5, a fall of a little over
  // half a second. The 3 s run leaves time to land and settle, so repeated enters while resting
  // would show up.
  Steps(engine, 150);
  EXPECT_EQ(Rec(ball).collisions, 1);
  EXPECT_EQ(Rec(ground).collisions, 1);
  const Collision& hit = Rec(ball).lastCollision;
  EXPECT_EQ(hit.gameObject, ground);
  // The ground has no Rigidbody, so the ball's record holds null here, while the ground's record
  // names the ball's body. Handlers must check before using it.
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_GT(hit.contacts[0].normal.y, 0.9f);  // from the ground towards the ball
  EXPECT_GT(hit.relativeVelocity.y, 3.0f);    // the ground rushes up at the ball
  EXPECT_EQ(Rec(ground).lastCollision.rigidbody, ball->GetComponent<Rigidbody>());
  // At rest the centre sits one radius above the ground's top.
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(Rec(ball).enters, 0);
}

// The collider sits on the child and the Rigidbody on the parent, so both the attachment and the
// delivery of hooks have to work across the hierarchy.
TEST(ContactEvents, ChildCollidersBelongToTheBodyAbove) {
  Engine engine;
  MakeBox(engine, "Zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* boat = engine.CreateGameObject("Boat");
  boat->transform().SetPosition({10, 0, 0});
  boat->SetTag("Boat");
  auto* body = boat->AddComponent<Rigidbody>();
  body->isKinematic = true;
  boat->AddComponent<ContactRecorder>();
  GameObject* hull = engine.CreateGameObject("Hull");
  hull->SetTag("PlayerC");
  hull->transform().SetParent(&boat->transform(), false);
  hull->transform().SetLocalPosition({0, 0, 3});
  auto* hullBox = hull->AddComponent<BoxCollider>();
  hull->AddComponent<ContactRecorder>();
  Steps(engine, 1);
  EXPECT_EQ(hullBox->attachedRigidbody(), body);
  // The hull's local offset of 3 on z must appear in the world bounds, with the parent at z = 0.
  EXPECT_NEAR(hullBox->bounds().center.z, 3.0f, 1e-4f);

  // Moving the body carries the child's shape into the trigger at the origin.
  boat->transform().SetPosition({0, 0, -3});
  Steps(engine, 1);
  EXPECT_EQ(Rec(hull).enters, 1);
  EXPECT_EQ(Rec(boat).enters, 1);  // the body's object hears its colliders' contacts too
  GameObject* zone = engine.Find("Zone");
  // Hull and boat each hear the enter, but the zone hears one, and it names the collider's object
  // rather than the body's.
  ASSERT_EQ(Rec(zone).enteredBy.size(), 1u);
  EXPECT_EQ(Rec(zone).enteredBy[0], "Hull");
}

}  // namespace
}  // namespace tw::test
