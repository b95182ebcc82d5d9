/*
 * Tests for the vector types, mainly Vector3: tolerant equality, indexing, normalising, angles,
 * projection, and stepping towards a target. Many cases use zero or tiny vectors, where a
 * direction is undefined and a fixed fallback is expected. The movement tests check that limits on
 * step, angle, length or speed hold and that the target is reached when the limits allow it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/math/MathTestUtil.h"

namespace tw {
namespace {

constexpr float kDiag = 0.70710678f;

TEST(VectorTest, EqualityUsesTheEngineTolerance) {
  // The limit is a distance of 1e-5, so offsets of 0.9e-5 and 1.1e-5 fall on either side of it.
  // Two offsets of 0.8e-5 on different axes are each below it but together measure about 1.13e-5,
  // which makes the vectors unequal.
  Vector3 a{1.0f, 2.0f, 3.0f};
  EXPECT_TRUE(a == (a + Vector3{0.9e-5f, 0.0f, 0.0f}));
  EXPECT_FALSE(a == (a + Vector3{1.1e-5f, 0.0f, 0.0f}));
  // The tolerance is on the distance, not per component.
  EXPECT_FALSE(a == (a + Vector3{0.8e-5f, 0.8e-5f, 0.0f}));
  EXPECT_TRUE(a != Vector3{});
  EXPECT_TRUE((Vector2{1, 1} == Vector2{1.0f + 0.5e-5f, 1}));
  EXPECT_FALSE((Vector2{1, 1} == Vector2{1.0f + 2e-5f, 1}));
}

TEST(VectorTest, IndexingNeverLeavesTheVector) {
  Vector3 v{1, 2, 3};
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], 2);
  EXPECT_EQ(v[2], 3);
  // An index outside 0 to 2 falls back to x, for reads and writes alike. That is why v[9] = 5
  // below changes the first component.
  EXPECT_EQ(v[3], 1);
  EXPECT_EQ(v[-1], 1);
  v[2] = 7;
  v[9] = 5;
  EXPECT_EQ(v, (Vector3{5, 2, 7}));
}

TEST(VectorTest, NormalizingTinyVectorsGivesZero) {
  // Dividing by so small a length would blow up rounding noise into a direction, so the result is
  // zero.
  EXPECT_EQ((Vector3{1e-6f, 0, 0}).normalized(), Vector3::zero());
  EXPECT_EQ((Vector3{0, 0, 0}).normalized(), Vector3::zero());
  EXPECT_NEAR((Vector3{3, 0, 4}).normalized().z, 0.8f, 1e-6f);
  EXPECT_EQ((Vector2{1e-6f, 0}).normalized(), Vector2::zero());
}

TEST(VectorTest, LeftHandedCrossAndSignedAngles) {
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  struct Case {
    Vector3 from, to, axis;
    float angle;
  };
  // The axis decides the sign: forward to right about up is +90, and swapping the two gives -90.
  // The last two rows have no usable direction, being zero or far too short, and must give 0
  // rather than NaN.
  const Case cases[] = {
      {Vector3::forward(), Vector3::right(), Vector3::up(), 90.0f},
      {Vector3::right(), Vector3::forward(), Vector3::up(), -90.0f},
      {Vector3::forward(), {1, 0, 1}, Vector3::up(), 45.0f},
      {Vector3::forward(), Vector3::back(), Vector3::up(), 180.0f},
      {{2, 0, 0}, {0, 5, 0}, Vector3::forward(), 90.0f},
      {Vector3::zero(), Vector3::up(), Vector3::up(), 0.0f},
      {{1e-9f, 0, 0}, {0, 1e-9f, 0}, Vector3::up(), 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.angle, 1e-3f);
    // The unsigned angle must match the signed one apart from the sign.
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), Mathf::Abs(c.angle), 1e-3f);
  }
  EXPECT_NEAR(Vector2::Angle({1, 0}, {0, -3}), 90.0f, 1e-3f);
}

TEST(VectorTest, ProjectionsClampingAndMoving) {
  Vector3 v{3, 4, 5};
  // The normal has length 2 on purpose. Dividing by its squared length gives 8 / 4 = 2, times the
  // normal (0, 2, 0), which is (0, 4, 0); skipping that division would give 16.
  EXPECT_TRUE(VecNear(Vector3::Project(v, {0, 2, 0}), {0, 4, 0}));
  EXPECT_TRUE(VecNear(Vector3::ProjectOnPlane(v, {0, 2, 0}), {3, 0, 5}));
  EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
  // With no plane to project on, the vector comes back unchanged, whereas Project gives zero.
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::zero()), v);
  EXPECT_TRUE(VecNear(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
  EXPECT_TRUE(VecNear(Vector3::ClampMagnitude({0, 0, 10}, 2), {0, 0, 2}));
  // Vectors already under the limit keep their length; the clamp never stretches.
  EXPECT_EQ(Vector3::ClampMagnitude({0, 1, 0}, 2), (Vector3{0, 1, 0}));
  EXPECT_TRUE(VecNear(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4), {0, 0, 4}));
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 3}, 4), (Vector3{0, 0, 3}));
  EXPECT_TRUE(VecNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 2.0f), {10, 0, 0}));
  EXPECT_TRUE(VecNear(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 2.0f), {20, 0, 0}));
}

TEST(VectorTest, SlerpTurnsDirectionAndLerpsLength) {
  // Direction and length are handled apart: half of the 90 degree turn, and a length halfway
  // between 1 and 3, which is 2. A straight line between the ends would give a different
  // direction.
  Vector3 half = Vector3::Slerp(Vector3::forward(), Vector3::right() * 3.0f, 0.5f);
  EXPECT_TRUE(VecNear(half, Vector3{kDiag, 0, kDiag} * 2.0f));
  EXPECT_TRUE(VecNear(Vector3::Slerp(Vector3::forward(), Vector3::right(), 1.5f), Vector3::right()));
  // Opposite directions: some half turn through a perpendicular, at the interpolated length.
  Vector3 across = Vector3::Slerp(Vector3::forward(), Vector3::back() * 3.0f, 0.5f);
  EXPECT_NEAR(across.magnitude(), 2.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Dot(across, Vector3::forward()), 0.0f, 1e-4f);
  // A zero end has no direction: straight line.
  EXPECT_TRUE(VecNear(Vector3::Slerp(Vector3::zero(), {0, 4, 0}, 0.25f), {0, 1, 0}));
}

TEST(VectorTest, RotateTowardsClampsAngleAndLength) {
  // The angle limit is in radians, unlike the degrees returned by Angle; this one is 45 degrees.
  const float quarter = Mathf::kPI / 4.0f;
  // Both limits bind here: the turn stops at 45 degrees of 90, and the length grows by 1 from 1 to
  // 2, short of 5.
  EXPECT_TRUE(VecNear(Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 5.0f, quarter, 1.0f),
                      Vector3{kDiag, 0, kDiag} * 2.0f));
  // Enough budget: lands on the target exactly.
  EXPECT_TRUE(VecNear(Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 5.0f, 10.0f, 10.0f),
                      Vector3::right() * 5.0f));
  // Shrinking is limited too.
  EXPECT_TRUE(VecNear(Vector3::RotateTowards(Vector3::forward() * 4.0f, Vector3::forward(), 1.0f, 1.0f),
                      Vector3::forward() * 3.0f));
  // Opposite: turns by the budget about some perpendicular.
  Vector3 turned = Vector3::RotateTowards(Vector3::forward(), Vector3::back(), quarter, 0.0f);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), turned), 45.0f, 1e-3f);
  EXPECT_NEAR(turned.magnitude(), 1.0f, 1e-5f);
}

TEST(VectorTest, SmoothDampCapsTheWholeVectorsSpeed) {
  Vector3 pos{};
  Vector3 vel{};
  // At 0.06 a frame, 200 frames cover at most about 12 of the 141 units, so the speed cap is
  // tested while the target is still far off.
  const Vector3 target{100, 0, 100};
  for (int frame = 0; frame < 200; ++frame) {
    Vector3 before = pos;
    pos = Vector3::SmoothDamp(pos, target, vel, 0.2f, 3.0f, 0.02f);
    // The limit applies to the length of the move, not to each axis; 1% is left for rounding.
    ASSERT_LE(Vector3::Distance(before, pos), 3.0f * 0.02f * 1.01f);
  }
  // Straight at the target: the diagonal stays a diagonal.
  EXPECT_NEAR(pos.x, pos.z, 1e-3f);
  pos = Vector3{1, 1, 1};
  // Velocity carries over between calls, so it is cleared to start the second run from rest.
  vel = Vector3{};
  for (int frame = 0; frame < 300; ++frame)
    pos = Vector3::SmoothDamp(pos, Vector3::zero(), vel, 0.3f, Mathf::kInfinity, 1.0f / 60.0f);
  EXPECT_TRUE(VecNear(pos, Vector3::zero(), 1e-3f));
  // With no time passing the position must stay put, whatever the target.
  EXPECT_EQ(Vector3::SmoothDamp({1, 2, 3}, Vector3::zero(), vel, 0.3f, 10.0f, 0.0f), (Vector3{1, 2, 3}));
}

}  // namespace
}  // namespace tw
