// Rigid bodies: gravity, constraints, kinematic switching, forces, velocity.

#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsTestKit.h"

namespace tw::test {
namespace {

// X, Y and all rotation are frozen while Z stays free, so the same push shows both that the locks
// hold and that the body is still simulated.
TEST(Bodies, FrozenAxesStayPutUnderForceAndTorque) {
  Engine engine;
  GameObject* ball = MakeSphere(engine, "Ball", {1, 5, 2}, 0.5f, false, BodyKind::Dynamic);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY |
                    RigidbodyConstraints::FreezeRotation;
  for (int i = 0; i < 50; ++i) {
    rb->AddForce({10, 10, 10});
    rb->AddTorque({5, 5, 5});
    Steps(engine, 1);
  }
  Vector3 p = ball->transform().position();
  EXPECT_FLOAT_EQ(p.x, 1.0f);
  EXPECT_FLOAT_EQ(p.y, 5.0f);  // gravity is held too
  // Z starts at 2 and is the one free axis, so 50 steps of 0.02 s (one second of pushing) must
  // carry the ball more than 2 m.
  EXPECT_GT(p.z, 4.0f);
  EXPECT_TRUE(ball->transform().rotation() == Quaternion::identity());

  // Released, the same body falls.
  rb->constraints = RigidbodyConstraints::None;
  Steps(engine, 10);
  EXPECT_LT(ball->transform().position().y, 4.9f);
}

TEST(Bodies, ForceModesScaleAsDocumented) {
  struct Case {
    ForceMode mode;
    float expected;  // m/s after one step of 0.02 s on 2 kg with 1 unit
  };
  // With 2 kg and a 0.02 s step, Force gives 1 * 0.02 / 2 = 0.01, Acceleration ignores mass for
  // 0.02, Impulse ignores time for 1 / 2 = 0.5, and VelocityChange ignores both for 1.
  for (Case c : {Case{ForceMode::Force, 0.01f}, Case{ForceMode::Acceleration, 0.02f}, Case{ForceMode::Impulse, 0.5f},
                 Case{ForceMode::VelocityChange, 1.0f}}) {
    // A new engine per case keeps speed gained in one mode out of the next.
    Engine engine;
    auto* rb = MakeSphere(engine, "Ball", {0, 0, 0}, 0.5f, false, BodyKind::Dynamic)->GetComponent<Rigidbody>();
    rb->mass = 2.0f;
    rb->useGravity = false;
    Steps(engine, 1);
    rb->AddForce({1, 0, 0}, c.mode);
    Steps(engine, 1);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
  }
}

TEST(Bodies, GoingKinematicStopsAtOnceAndGoingBackFalls) {
  Engine engine;
  GameObject* boat = MakeSphere(engine, "Boat", {0, 10, 0}, 0.5f, false, BodyKind::Dynamic);
  auto* rb = boat->GetComponent<Rigidbody>();
  rb->SetVelocity({3, 0, 0});
  Steps(engine, 10);
  // The body must really be moving here, or the zero checks after the switch would prove nothing.
  ASSERT_LT(rb->velocity().y, -1.0f);

  rb->SetKinematic(true);
  // No step runs between the switch and these checks, so SetKinematic itself has to clear both
  // velocities.
  EXPECT_EQ(rb->velocity(), Vector3::zero());
  EXPECT_EQ(rb->angularVelocity(), Vector3::zero());
  Vector3 held = boat->transform().position();
  Steps(engine, 20);
  EXPECT_EQ(boat->transform().position(), held);

  // The field alone is honoured as well, at the next step.
  rb->isKinematic = false;
  Steps(engine, 10);
  EXPECT_LT(boat->transform().position().y, held.y - 0.1f);
  // The 3 m/s sideways speed from before the switch must not come back with the fall.
  EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-4f);
}

TEST(Bodies, KinematicBodyFollowsMovePositionAndPushesDynamicOnes) {
  Engine engine;
  GameObject* pusher = MakeBox(engine, "Pusher", {-2, 0.5f, 0}, {1, 1, 1}, false, BodyKind::Kinematic);
  GameObject* crate = MakeBox(engine, "Crate", {0, 0.5f, 0}, {1, 1, 1}, false, BodyKind::Dynamic);
  crate->GetComponent<Rigidbody>()->useGravity = false;
  auto* rb = pusher->GetComponent<Rigidbody>();
  // The pusher moves 0.05 m a step. The half-metre half-widths meet at x = -1, around step 20, and
  // by step 40 its front face is at 0.5, which puts the crate's centre near 1.
  for (int i = 1; i <= 40; ++i) {
    rb->MovePosition({-2.0f + 0.05f * i, 0.5f, 0});
    Steps(engine, 1);
  }
  EXPECT_NEAR(pusher->transform().position().x, 0.0f, 1e-4f);
  EXPECT_GT(crate->transform().position().x, 0.5f);
  // Contact lasts for the rest of the push but counts as one collision on either side.
  EXPECT_EQ(Rec(crate).collisions, 1);
  EXPECT_EQ(Rec(pusher).collisions, 1);
}

TEST(Bodies, DragSlowsAndTeleportsKeepVelocity) {
  Engine engine;
  GameObject* ball = MakeSphere(engine, "Ball", {0, 0, 0}, 0.5f, false, BodyKind::Dynamic);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->drag = 1.0f;
  rb->SetVelocity({10, 0, 0});
  Steps(engine, 1);
  // Drag takes 10 * (1 - 1 * 0.02) = 9.8. An exponential decay would give about 9.802, which the
  // tolerance rejects.
  EXPECT_NEAR(rb->velocity().x, 9.8f, 1e-3f);
  ball->transform().SetPosition({100, 0, 0});
  Steps(engine, 1);
  // A second step of drag leaves 9.604 m/s, moving the ball 0.192 m past the new place. Had the
  // teleport cleared the velocity, x would stay at 100.
  EXPECT_NEAR(ball->transform().position().x, 100.0f + 9.604f * 0.02f, 1e-3f);
}

}  // namespace
}  // namespace tw::test
