/*
 * Tests for quaternion rotations: conversion to and from Euler angles, look and from-to
 * construction, interpolation, and composition. A quaternion and its negation describe the same
 * rotation but do not compare equal, so the tests use SameRotation where only the rotation matters
 * and == where the sign matters too. Several cases sit where a formula loses its axis or its
 * precision: the poles, opposite directions, zero input and nearly equal rotations.
 */
#include <gtest/gtest.h>

#include <random>

#include "tests/platform/math/MathTestUtil.h"

namespace tw {
namespace {

// One over the square root of two, the size of each component of a unit vector halfway between two
// axes.
constexpr float kDiag = 0.70710678f;

// Gives the other quaternion for the same rotation, used to check that interpolation and Angle do
// not depend on the sign they are handed.
Quaternion Negated(Quaternion q) { return {-q.x, -q.y, -q.z, -q.w}; }

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
  Quaternion q = Quaternion::Euler(30, 45, 60);
  // Worked from half angles of 15, 22.5 and 30 degrees: x = sin15 * cos22.5 * cos30 + cos15 *
  // sin22.5 * sin30, about 0.2071 + 0.1848 = 0.3919.
  EXPECT_NEAR(q.x, 0.391903f, 1e-5f);
  EXPECT_NEAR(q.y, 0.200562f, 1e-5f);
  EXPECT_NEAR(q.z, 0.360423f, 1e-5f);
  EXPECT_NEAR(q.w, 0.822363f, 1e-5f);
  // The rightmost factor acts first, so this product spells out roll, then pitch, then yaw.
  EXPECT_TRUE(SameRotation(q, Quaternion::AngleAxis(45, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                                  Quaternion::AngleAxis(60, Vector3::forward())));
  EXPECT_EQ(Quaternion::Euler(Vector3{30, 45, 60}), q);

  struct Case {
    Vector3 euler, in, out;
  };
  const Case cases[] = {
      {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // yaw turns forward to the right
      {{90, 0, 0}, Vector3::forward(), Vector3::down()},   // pitch tips the nose down
      {{0, 0, 90}, Vector3::right(), Vector3::up()},       // roll lifts the right side
      {{0, -90, 0}, Vector3::forward(), Vector3::left()},
      {{90, 90, 0}, Vector3::up(), Vector3::right()},  // pitched up-vector faces forward, then yawed
      {{0, 90, 90}, Vector3::right(), Vector3::up()},  // roll first, then yaw leaves up alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.euler << " * " << c.in);
    EXPECT_TRUE(VecNear(Quaternion::Euler(c.euler) * c.in, c.out));
  }
}

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vector3 in, out;
  };
  // Angles need not come back as written. Pitch reads as 0 to 90 or 270 to 360, so 180 about x
  // returns as (0, 180, 180). At a pitch of 90 yaw and roll turn about the same line and only
  // their difference counts: yaw 50 with roll 20 reads as yaw 30 with roll 0.
  const Case cases[] = {
      {{-10, 370, 0}, {350, 10, 0}},       {{30, 45, 60}, {30, 45, 60}},       {{0, 0, 0}, {0, 0, 0}},
      {{0, -1e-4f, 0}, {0, 359.9999f, 0}}, {{-45, -90, -30}, {315, 270, 330}}, {{10, 200, 350}, {10, 200, 350}},
      {{90, 30, 0}, {90, 30, 0}},          {{-90, 30, 0}, {270, 30, 0}},       {{90, 50, 20}, {90, 30, 0}},
      {{270, 0, 0}, {270, 0, 0}},          {{180, 0, 0}, {0, 180, 180}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.in);
    Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    EXPECT_TRUE(VecNear(e, c.out, 2e-3f));
    // Checked apart from the tolerance above, which would let exactly 360 pass for the expected
    // 359.9999.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
  }
}

TEST(QuaternionTest, EulerAnglesRoundTripEverywhereIncludingThePoles) {
  // A fixed seed repeats the same samples on each run, so a failure can be reproduced.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
  std::uniform_real_distribution<float> nearPole(-0.02f, 0.02f);
  for (int i = 0; i < 3000; ++i) {
    float x = angle(rng);
    // A third of the samples hug the gimbal-lock poles, where naive readouts lose precision.
    if (i % 3 == 0) x = (i % 2 ? 90.0f : -90.0f) + nearPole(rng);
    Quaternion q = Quaternion::Euler(x, angle(rng), angle(rng));
    Quaternion back = Quaternion::Euler(q.eulerAngles());
    // Rotations are compared, not angles, because different triples can describe the same
    // rotation.
    ASSERT_TRUE(SameRotation(q, back, 0.002f)) << "x=" << x << " euler " << q.eulerAngles();
    // Non-unit input reads as the same rotation.
    Quaternion scaled{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
    ASSERT_TRUE(SameRotation(Quaternion::Euler(scaled.eulerAngles()), q, 0.002f)) << q;
  }
}

TEST(QuaternionTest, LookRotation) {
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
  // Stricter than the line above: == also fixes the sign of the quaternion.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0)));
  // Looking equally down and forward is a positive pitch of 45 degrees, as positive pitch tips the
  // nose down.
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation({0, -1, 1}), Quaternion::Euler(45, 0, 0)));
  // A zero direction cannot be looked along, so no rotation results.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());

  // Up hint rolls the rotation: up points right, so right must point down.
  Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
  EXPECT_TRUE(VecNear(rolled * Vector3::up(), Vector3::right()));
  EXPECT_TRUE(VecNear(rolled * Vector3::right(), Vector3::down()));

  // A hint that is not perpendicular still gives an orthonormal frame with up leaning its way.
  Vector3 forward{1, -2, 3};
  Vector3 hint{0.3f, 1, 0.4f};
  Quaternion q = Quaternion::LookRotation(forward, hint);
  EXPECT_TRUE(VecNear(q * Vector3::forward(), forward.normalized()));
  Vector3 up = q * Vector3::up();
  EXPECT_NEAR(Vector3::Dot(up, forward), 0.0f, 1e-5f);
  // The cross product is the sideways axis, so a zero dot means up stays in the plane spanned by
  // forward and the hint.
  EXPECT_NEAR(Vector3::Dot(Vector3::Cross(forward, hint), up), 0.0f, 1e-4f);
  EXPECT_GT(Vector3::Dot(up, hint), 0.0f);

  // Looking straight along the hint: fall back to the plain turn from forward.
  Quaternion straightUp = Quaternion::LookRotation(Vector3::up());
  EXPECT_TRUE(VecNear(straightUp * Vector3::forward(), Vector3::up()));
  EXPECT_TRUE(VecNear(straightUp.eulerAngles(), {270, 0, 0}, 1e-3f));
}

TEST(QuaternionTest, InterpolationTakesTheShortArc) {
  Quaternion a = Quaternion::identity();
  Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  // The dot of a and the negated b is about -0.707. Blending without flipping one sign would take
  // the long way, 270 degrees, and end up at -135 instead of 45.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, Negated(b), 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
  // Without the clamp, t = 2 goes on past b to twice the 90 degree turn.
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, Negated(b), 0.5f), Quaternion::Euler(0, 45, 0)));
  // Nearly equal rotations take the chord branch and still come out unit length.
  Quaternion c = Quaternion::Euler(0, 1, 0);
  // At 1 degree apart, the sine that slerp divides by is close to zero.
  Quaternion mid = Quaternion::Slerp(a, c, 0.5f);
  EXPECT_TRUE(SameRotation(mid, Quaternion::Euler(0, 0.5f, 0), 1e-3f));
  EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-6f);
}

TEST(QuaternionTest, RotateTowardsAndAngle) {
  Quaternion from = Quaternion::identity();
  Quaternion to = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(from, to), 90.0f, 1e-3f);
  // Exact zero is expected here, so the sign must be dropped before the angle is taken.
  EXPECT_EQ(Quaternion::Angle(to, Negated(to)), 0.0f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(10, 20, 30), Quaternion::Euler(10, 20, 30)), 0.0f, 1e-6f);
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30.0f), Quaternion::Euler(0, 30, 0)));
  // A budget above the 90 degrees left returns the target itself, with no overshoot.
  EXPECT_EQ(Quaternion::RotateTowards(from, to, 120.0f), to);
  EXPECT_EQ(Quaternion::RotateTowards(to, to, 5.0f), to);
  // The same rotation written negated is not == (the dot is -1) even though Angle() is 0.
  EXPECT_FALSE(to == Negated(to));
}

TEST(QuaternionTest, FromToRotationMapsOneDirectionOntoTheOther) {
  struct Case {
    Vector3 from, to;
  };
  // The table mixes perpendicular, general, opposite and identical directions. Opposite ones, such
  // as up to down, have no single rotation axis because the cross product is zero, so one must be
  // picked. Lengths also vary, as in (0, 0, 2) to (0, 0, -7), since only direction may count.
  const Case cases[] = {
      {Vector3::forward(), Vector3::right()},
      {{1, 2, 3}, {-3, 0.5f, 2}},
      {Vector3::up(), Vector3::down()},
      {{0, 0, 2}, {0, 0, -7}},
      {{1, 1, 1}, {1, 1, 1}},
      {{0.3f, -1, 0}, {-0.3f, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    // Both sides are normalised because a rotation keeps length and would not turn a vector of 2
    // into one of 7. The check leaves the axis of a half turn open.
    EXPECT_TRUE(VecNear(q * c.from.normalized(), c.to.normalized()));
  }
  // The shortest turn: no twist about the from direction for a 90 degree turn.
  EXPECT_TRUE(
      SameRotation(Quaternion::FromToRotation(Vector3::forward(), Vector3::right()), Quaternion::Euler(0, 90, 0)));
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(QuaternionTest, InverseCompositionAndAngleAxis) {
  Quaternion a = Quaternion::Euler(20, -75, 130);
  Quaternion b = Quaternion::AngleAxis(33, {1, 2, -1});
  Vector3 v{0.5f, -2, 4};
  // Rotating by a product must equal rotating by b first and then by a.
  EXPECT_TRUE(VecNear((a * b) * v, a * (b * v)));
  EXPECT_TRUE(VecNear(Quaternion::Inverse(a) * (a * v), v));
  EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::identity()));
  // A zero quaternion has no length to divide by, and a zero axis has no direction; these cases
  // fall back to identity.
  EXPECT_EQ(Quaternion::Inverse({0, 0, 0, 0}), Quaternion::identity());
  EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity());
  EXPECT_EQ(Quaternion::AngleAxis(40, Vector3::zero()), Quaternion::identity());

  float angle = 0;
  Vector3 axis;
  b.ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 33.0f, 1e-3f);
  EXPECT_TRUE(VecNear(axis, Vector3{1, 2, -1}.normalized()));
  // No rotation means no axis. The outputs are still written, replacing the values left from b
  // with angle 0 and the right axis.
  Quaternion::identity().ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_EQ(axis, Vector3::right());
  // The axis has length 3 and must be normalised inside, or the result would not be a unit
  // rotation.
  EXPECT_TRUE(VecNear(Quaternion::AngleAxis(90, {0, 3, 0}) * Vector3::forward(), Vector3::right()));
  EXPECT_TRUE(VecNear(Quaternion::AngleAxis(45, Vector3::up()) * Vector3::forward(), {kDiag, 0, kDiag}));
}

}  // namespace
}  // namespace tw
