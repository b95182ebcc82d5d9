// Procedural geometry: the editable water grid and the named models scene data refers to.
#include <gtest/gtest.h>

#include "platform/render/ModelLibrary.h"
#include "platform/render/Primitives.h"

namespace tw {
namespace {

TEST(MeshTest, WaterGridIsElevenByElevenAndFollowsEditedVertices) {
  auto plane = Primitives::Plane(10, 10, 10, 10);
  ASSERT_EQ(plane->vertices().size(), 121u);
  EXPECT_EQ(plane->triangles().size(), 10u * 10u * 6u);
  for (const Vector3& n : plane->normals()) EXPECT_NEAR(n.y, 1.0f, 1e-5f);

  uint64_t before = plane->version();
  auto v = plane->vertices();
  for (auto& p : v) p.y = p.x * 0.5f;  // a slope rising along +x
  plane->SetVertices(v);
  plane->RecalculateNormals();
  plane->RecalculateBounds();
  EXPECT_GT(plane->version(), before);
  EXPECT_NEAR(plane->bounds().max().y, 2.5f, 1e-5f);
  EXPECT_LT(plane->normals()[60].x, -0.4f);  // leans away from the rise
  EXPECT_GT(plane->normals()[60].y, 0.8f);

  // Fewer vertices than the triangles need: the triangles that point past them are dropped.
  plane->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  for (uint32_t i : plane->triangles()) EXPECT_LT(i, 3u);
}

TEST(MeshTest, EveryNamedModelBuildsWithGeometryAndSensibleBounds) {
  for (const std::string& name : ModelLibrary::Names()) {
    auto model = ModelLibrary::Find(name);
    ASSERT_NE(model, nullptr) << name;
    ASSERT_FALSE(model->parts.empty()) << name;
    for (const ModelPart& part : model->parts) EXPECT_FALSE(part.mesh->triangles().empty()) << name;
    Vector3 size = model->bounds.size();
    EXPECT_GT(size.x + size.y + size.z, 0.1f) << name;
    EXPECT_LT(size.x + size.y + size.z, 60.0f) << name;
  }
  for (const char* required :
       {"boat_speed", "boat_fishing", "fisherman", "fish_tuna", "island", "pier", "ring", "tractor"}) {
    EXPECT_NE(ModelLibrary::Find(required), nullptr) << required;
  }
  EXPECT_EQ(ModelLibrary::Find("no_such_model"), nullptr);
}

}  // namespace
}  // namespace tw
