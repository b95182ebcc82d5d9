/*
 * Tests for the scalar math helpers: wrapping, angles, rounding to int, interpolation and damping.
 * Most checks compare a call with a fixed expected value, often at an edge such as a zero length,
 * a halfway value or NaN. The damping tests instead step a simulation frame by frame, passing the
 * same velocity variable to each call.
 */
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace tw {
namespace {

struct WrapCase {
  float t, length, repeat, pingPong;
};

TEST(MathfTest, RepeatAndPingPongWrapBothWays) {
  // For t = -4 and length 3, Repeat adds two lengths and gives 2. PingPong works over a period of
  // 6, so t = 4 folds back to 6 - 4 = 2. At t = length the two differ: Repeat restarts at 0 while
  // PingPong is at its peak of 3. A zero length gives 0 from both.
  const WrapCase cases[] = {
      {0.0f, 3.0f, 0.0f, 0.0f},  {1.0f, 3.0f, 1.0f, 1.0f},        {3.0f, 3.0f, 0.0f, 3.0f},
      {4.0f, 3.0f, 1.0f, 2.0f},  {7.5f, 3.0f, 1.5f, 1.5f},        {-1.0f, 3.0f, 2.0f, 1.0f},
      {-4.0f, 3.0f, 2.0f, 2.0f}, {370.0f, 360.0f, 10.0f, 350.0f}, {5.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "t=" << c.t << " length=" << c.length);
    EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f);
    EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f);
  }
}

TEST(MathfTest, AnglesGoTheShortWayRound) {
  struct Case {
    float current, target, delta;
  };
  // The result lies above -180 and up to 180, so a half turn comes out as +180 whichever way the
  // target is written.
  const Case deltas[] = {{0, 90, 90},   {0, 270, -90},  {350, 10, 20}, {10, 350, -20},
                         {0, 180, 180}, {0, -180, 180}, {720, 30, 30}, {-30, 30, 60}};
  for (const Case& c : deltas) {
    SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f);
  }
  // The result is not wrapped back: 350 plus half of the 20 degree delta is 360, not 0.
  EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
  EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 2.0f), -10.0f, 1e-4f);  // t clamped to 1
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
  // The step exceeds the 20 degrees left, so the target comes back as given, 10 rather than 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathfTest, RoundingHalvesGoToEvenAndIntsSaturate) {
  struct Case {
    float f;
    int round, floor, ceil;
  };
  // Converting an out-of-range or NaN float to int is undefined in C++, so the helpers must deal
  // with those inputs before the cast.
  const Case cases[] = {
      {2.5f, 2, 2, 3},
      {3.5f, 4, 3, 4},
      {0.5f, 0, 0, 1},
      {1.5f, 2, 1, 2},
      {-0.5f, 0, -1, 0},
      {-2.5f, -2, -3, -2},
      {-3.5f, -4, -4, -3},
      {2.4999f, 2, 2, 3},
      {-1.2f, -1, -2, -1},
      {7.0f, 7, 7, 7},
      {1e10f, INT_MAX, INT_MAX, INT_MAX},
      {-1e10f, INT_MIN, INT_MIN, INT_MIN},
      {NAN, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "f=" << c.f);
    EXPECT_EQ(Mathf::RoundToInt(c.f), c.round);
    EXPECT_EQ(Mathf::FloorToInt(c.f), c.floor);
    EXPECT_EQ(Mathf::CeilToInt(c.f), c.ceil);
  }
  EXPECT_EQ(Mathf::Round(-2.5f), -2.0f);
  // This is 2^24, above which a float can no longer hold each integer.
  EXPECT_EQ(Mathf::Round(16777216.0f), 16777216.0f);
}

TEST(MathfTest, ScalarHelpers) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
  // Equal ends would divide by zero; the answer is 0 instead.
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  // t * t * (3 - 2t) at 0.25 is 0.0625 * 2.5 = 0.15625, times 10.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
  for (float start : {0.0f, 20.0f}) {
    SCOPED_TRACE(testing::Message() << "start=" << start);
    float value = start;
    float velocity = 0.0f;
    const float target = 10.0f;
    // 120 frames of 1/60 s make two seconds, several times the 0.3 s smoothing time, which leaves
    // room to settle.
    for (int frame = 0; frame < 120; ++frame) {
      value = Mathf::SmoothDamp(value, target, velocity, 0.3f, Mathf::kInfinity, 1.0f / 60.0f);
      // Approaching from one side only: never past the target.
      if (start < target) {
        ASSERT_LE(value, target);
      } else {
        ASSERT_GE(value, target);
      }
    }
    EXPECT_NEAR(value, target, 0.01f);
    EXPECT_NEAR(velocity, 0.0f, 0.1f);
  }
}

TEST(MathfTest, SmoothDampSpeedCapAndFrozenClock) {
  float value = 0.0f;
  float velocity = 0.0f;
  for (int frame = 0; frame < 30; ++frame) {
    float before = value;
    value = Mathf::SmoothDamp(value, 1000.0f, velocity, 0.1f, 5.0f, 0.02f);
    // At speed 5 a 0.02 s frame may move 0.1 at most; the extra factor allows for float rounding.
    EXPECT_LE(value - before, 5.0f * 0.02f * 1.001f);
  }
  // With a zero time step, a velocity worked out as distance over time would be 0 / 0, hence the
  // finite check below.
  float frozen = Mathf::SmoothDamp(3.0f, 3.0f, velocity, 0.1f, 5.0f, 0.0f);
  EXPECT_EQ(frozen, 3.0f);
  EXPECT_TRUE(std::isfinite(velocity));
}

}  // namespace
}  // namespace tw
