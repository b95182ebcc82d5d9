// Ray casts and overlap queries against built and freshly added colliders.

#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "tests/platform/physics/PhysicsTestKit.h"

namespace tw::test {
namespace {

// No step runs before the queries, so colliders must be found as soon as they are added.
TEST(Queries, RaycastHitsTheNearestAndMissesOutsideItsReach) {
  Engine engine;
  GameObject* near = MakeBox(engine, "Near", {0, 0, 5}, {2, 2, 2}, false);
  MakeBox(engine, "Far", {0, 0, 10}, {2, 2, 2}, false, BodyKind::Kinematic);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f));
  EXPECT_EQ(hit.collider->gameObject().name(), "Near");
  // Near is centred at z = 5 with half-depth 1, so its front face is at 4 and its normal points
  // back at the origin.
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit.rigidbody, nullptr);

  // The three misses are a reach 0.1 short of that face, a ray pointing away, and a zero
  // direction, which counts as a miss.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3.9f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100.0f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100.0f));

  std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f);
  ASSERT_EQ(all.size(), 2u);
  // Results come nearest first, and callers may rely on that order.
  EXPECT_EQ(all[0].collider->gameObject().name(), "Near");
  EXPECT_EQ(all[1].collider->gameObject().name(), "Far");
  EXPECT_NE(all[1].rigidbody, nullptr);

  // Layer masks leave other layers out.
  near->SetLayer(4);
  // The mask has every bit set except bit 4, so the ray passes through Near and reaches Far behind
  // it.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, ~(1 << 4)));
  EXPECT_EQ(hit.collider->gameObject().name(), "Far");
}

TEST(Queries, RaycastFindsTheChildColliderOfACompoundBody) {
  Engine engine;
  GameObject* car = engine.CreateGameObject("Car");
  car->AddComponent<Rigidbody>()->isKinematic = true;
  car->AddComponent<BoxCollider>();
  GameObject* roof = engine.CreateGameObject("Roof");
  roof->transform().SetParent(&car->transform(), false);
  roof->transform().SetLocalPosition({0, 0, 4});
  roof->AddComponent<BoxCollider>();
  RaycastHit hit;
  // The two downward rays differ only in z. At z = 4 the ray meets the roof, whose hit still
  // reports the car's body because the roof has none of its own.
  ASSERT_TRUE(Physics::Raycast({0, 10, 4}, {0, -1, 0}, hit, 20.0f));
  EXPECT_EQ(hit.collider->gameObject().name(), "Roof");
  EXPECT_EQ(hit.rigidbody, car->GetComponent<Rigidbody>());
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20.0f));
  EXPECT_EQ(hit.collider->gameObject().name(), "Car");
}

TEST(Queries, OverlapSphereListsTouchingColliders) {
  Engine engine;
  MakeBox(engine, "A", {0, 0, 0}, {2, 2, 2}, true);
  MakeSphere(engine, "B", {2.2f, 0, 0}, 0.5f, false, BodyKind::Dynamic);
  MakeBox(engine, "C", {10, 0, 0}, {2, 2, 2}, false);
  std::vector<std::string> names;
  // The query sphere spans x from 0.9 to 2.1. A ends at 1 and B begins at 1.7, so both touch,
  // while C begins at 9. A is a trigger and is listed all the same.
  for (Collider* c : Physics::OverlapSphere({1.5f, 0, 0}, 0.6f)) names.push_back(c->gameObject().name());
  // Sorting keeps the test independent of the order in which overlaps are returned.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
}

}  // namespace
}  // namespace tw::test
