/*
 * Tests for the axis-aligned box: growing it, containment, overlap, closest point and ray hits.
 * The first test builds one box step by step, so its later checks depend on the earlier
 * Encapsulate calls. The second runs a table of rays against a fixed box.
 */
#include <gtest/gtest.h>

#include "tests/platform/math/MathTestUtil.h"

namespace tw {
namespace {

TEST(BoundsTest, EncapsulateContainsAndIntersects) {
  // A zero second argument makes the box start as the single point (1, 1, 1).
  Bounds b{{1, 1, 1}, {0, 0, 0}};
  b.Encapsulate(Vector3{3, -1, 1});
  b.Encapsulate(Vector3{2, 0, 4});
  EXPECT_TRUE(VecNear(b.min(), {1, -1, 1}));
  EXPECT_TRUE(VecNear(b.max(), {3, 1, 4}));
  EXPECT_TRUE(VecNear(b.size(), {2, 2, 3}));
  EXPECT_TRUE(b.Contains({1, -1, 1}));  // faces count
  EXPECT_TRUE(b.Contains({2, 0, 2.5f}));
  EXPECT_FALSE(b.Contains({0.999f, 0, 2}));

  // Shares only the plane x = 3 with b, which counts as overlap; the next box starts 0.01 further
  // on and does not.
  Bounds touching = Bounds::FromMinMax({3, 0, 0}, {5, 1, 1});
  Bounds apart = Bounds::FromMinMax({3.01f, 0, 0}, {5, 1, 1});
  EXPECT_TRUE(b.Intersects(touching));
  EXPECT_TRUE(touching.Intersects(b));
  EXPECT_FALSE(b.Intersects(apart));
  b.Encapsulate(apart);
  EXPECT_TRUE(VecNear(b.min(), {1, -1, 0}));
  EXPECT_TRUE(VecNear(b.max(), {5, 1, 4}));
  // Each coordinate is clamped on its own: 10 to 5, 0.5 stays, -3 to 0.
  EXPECT_TRUE(VecNear(b.ClosestPoint({10, 0.5f, -3}), {5, 0.5f, 0}));
}

TEST(BoundsTest, RayHitsMissesAndStartsInside) {
  Bounds box = Bounds::FromMinMax({-1, -1, 4}, {1, 1, 6});
  struct Case {
    Ray ray;
    bool hit;
    float distance;
  };
  const Case cases[] = {
      {Ray::Make({0, 0, 0}, {0, 0, 5}), true, 4.0f},    // head on (direction normalised)
      {Ray::Make({0, 0, 0}, {0, 0, -1}), false, 0.0f},  // pointing away
      {Ray::Make({0, 2, 0}, {0, 0, 1}), false, 0.0f},   // parallel, outside the slab
      {Ray::Make({0, 1, 0}, {0, 0, 1}), true, 4.0f},    // grazing a face
      {Ray::Make({0, 0, 5}, {1, 0, 0}), true, 0.0f},    // from inside
      {Ray::Make({-5, 0, 5}, {1, 0, 0}), true, 4.0f},
      {Ray::Make({-8, 0, 0}, {1, 0, 1}), false, 0.0f},  // diagonal passing the corner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ray.origin << " dir " << c.ray.direction);
    float distance = -1;
    ASSERT_EQ(box.IntersectRay(c.ray, distance), c.hit);
    if (c.hit) {
      EXPECT_NEAR(distance, c.distance, 1e-5f);
      // Rounding may leave the computed hit point a hair outside the box, so a point slightly
      // further along the ray may satisfy the check instead.
      EXPECT_TRUE(box.Contains(c.ray.GetPoint(distance + 1e-4f)) || box.Contains(c.ray.GetPoint(distance)));
    }
  }
}

}  // namespace
}  // namespace tw
