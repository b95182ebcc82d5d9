/*
 * Checks parent and child poses, the refusal of cycles, and how a parent's active state reaches
 * its children. Each test builds its own Engine, and no test runs a frame, so every effect checked
 * here happens inside the call that causes it.
 */
#include <gtest/gtest.h>

#include "tests/platform/runtime/TestComponents.h"

namespace tw::test {
namespace {

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, HierarchyComposesAndReparentingKeepsOrResetsTheWorldPose) {
  Engine engine;
  GameObject* parent = engine.CreateGameObject("P");
  GameObject* child = engine.CreateGameObject("C");
  parent->transform().SetPosition({10, 0, 0});
  // A yaw of 90 degrees turns +z onto +x and +x onto -z.
  parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  child->transform().SetPosition({0, 0, 1});

  child->transform().SetParent(&parent->transform(), true);
  ExpectNear(child->transform().position(), {0, 0, 1});
  // The offset from the parent is (-10, 0, 1). Along the parent's right (0, 0, -1) that is -1, and
  // along its forward (1, 0, 0) it is -10.
  ExpectNear(child->transform().localPosition(), {-1, 0, -10});

  // Detaching with the world pose kept restores (0, 0, 1), which the next call then takes over
  // unchanged as the local pose.
  child->transform().SetParent(nullptr, true);
  child->transform().SetParent(&parent->transform(), false);
  ExpectNear(child->transform().localPosition(), {0, 0, 1});
  ExpectNear(child->transform().position(), {11, 0, 0});  // forward of the parent is +x
  ExpectNear(child->transform().forward(), {1, 0, 0});

  EXPECT_EQ(parent->transform().GetChild(0), &child->transform());
  EXPECT_EQ(parent->transform().GetChild(1), nullptr);  // logged, never out of bounds
  EXPECT_EQ(parent->transform().Find("C"), &child->transform());
  child->transform().SetParent(nullptr);
  EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST(TransformTest, ParentingUnderOwnDescendantIsRefused) {
  Engine engine;
  GameObject* a = engine.CreateGameObject("A");
  GameObject* b = engine.CreateGameObject("B");
  b->transform().SetParent(&a->transform());
  a->transform().SetParent(&b->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST(TransformTest, ActiveInHierarchyFollowsParents) {
  Engine engine;
  // The journal is static and outlives each test, so entries from earlier tests are dropped first.
  Journal().clear();
  GameObject* a = engine.CreateGameObject("A");
  GameObject* b = engine.CreateGameObject("B");
  b->AddComponent<Recorder>();
  b->transform().SetParent(&a->transform());
  a->SetActive(false);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_EQ(Journal().back(), "B.OnDisable");
  EXPECT_EQ(engine.Find("B"), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
  // Passing true includes objects that are inactive in the hierarchy.
  EXPECT_NE(engine.FindObjectOfType<Recorder>(true), nullptr);
  a->SetActive(true);
  EXPECT_EQ(engine.Find("A/B"), b);
}

}  // namespace
}  // namespace tw::test
