// Procedural geometry: the editable water grid, the named models scene data refers to, and the
// winding of every closed shape (the renderer culls what a closed mesh turns away).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/render/ModelLibrary.h"
#include "platform/render/Primitives.h"

namespace tw {
namespace {

// Why a mesh that says it is closed is not a closed surface wound outward, or "" when it is.
// Corners at one position count as one vertex (whoever built the mesh may repeat them); every edge
// must be walked once each way (one winding throughout, no hole) and the volume the triangles
// enclose, with faces facing where cross(b - a, c - a) points, must be positive (that way is out).
std::string WindingFault(const Mesh& mesh) {
  std::map<std::tuple<long, long, long>, uint32_t> welded;
  std::vector<uint32_t> id;
  for (const Vector3& v : mesh.vertices()) {
    auto key = std::make_tuple(std::lround(v.x * 1e4f), std::lround(v.y * 1e4f), std::lround(v.z * 1e4f));
    id.push_back(welded.emplace(key, static_cast<uint32_t>(welded.size())).first->second);
  }
  std::map<std::pair<uint32_t, uint32_t>, int> edges;  // walked a -> b minus walked b -> a, keyed a < b
  double volume = 0.0;
  const auto& t = mesh.triangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const uint32_t k[3] = {id[t[i]], id[t[i + 1]], id[t[i + 2]]};
    if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) continue;  // a point or a line: nothing to see
    for (int e = 0; e < 3; ++e) {
      const uint32_t a = k[e], b = k[(e + 1) % 3];
      edges[{std::min(a, b), std::max(a, b)}] += a < b ? 1 : -1;
    }
    const Vector3& a = mesh.vertices()[t[i]];
    volume += Vector3::Dot(a, Vector3::Cross(mesh.vertices()[t[i + 1]], mesh.vertices()[t[i + 2]])) / 6.0;
  }
  for (const auto& [edge, balance] : edges) {
    if (balance != 0) return "an edge is walked " + std::to_string(balance) + " more times one way than the other";
  }
  const Vector3 size = mesh.bounds().size();
  if (volume <= 0.05 * size.x * size.y * size.z) return "encloses a volume of " + std::to_string(volume);
  return "";
}

TEST(MeshTest, EveryClosedShapeIsWoundOutwardThroughout) {
  const std::vector<std::pair<std::string, std::shared_ptr<Mesh>>> shapes = {
      {"box", Primitives::Box({1, 2, 3})},
      {"cylinder", Primitives::Cylinder(0.5f, 1.0f, 10)},
      {"cone", Primitives::Cone(0.5f, 1.0f, 4)},
      {"sphere", Primitives::Sphere(0.5f, 4, 6)},
      {"fine sphere", Primitives::Sphere(0.5f, 8, 12)},
      {"capsule", Primitives::Capsule(0.5f, 2.0f, 12)},
      {"ring", Primitives::Ring(1.0f, 0.12f, 24, 8)},
      {"blunt hull", Primitives::Hull(0.0f)},
      {"sharp hull", Primitives::Hull(1.0f)},
  };
  for (const auto& [name, mesh] : shapes) {
    EXPECT_TRUE(mesh->closed()) << name;
    EXPECT_EQ(WindingFault(*mesh), "") << name;
    if (const auto& low = mesh->lowDetail()) {
      EXPECT_TRUE(low->closed()) << name << " in low detail";
      EXPECT_EQ(WindingFault(*low), "") << name << " in low detail";
    }
  }
  // Every part of every model that says it is closed is, so that culling never opens a hole in one.
  for (const std::string& name : ModelLibrary::Names()) {
    const auto& parts = ModelLibrary::Find(name)->parts;
    for (size_t i = 0; i < parts.size(); ++i) {
      if (parts[i].mesh->closed()) {
        EXPECT_EQ(WindingFault(*parts[i].mesh), "") << name << " part " << i;
      }
      if (const auto& low = parts[i].mesh->lowDetail()) {
        EXPECT_EQ(WindingFault(*low), "") << name << " part " << i << " in low detail";
      }
    }
  }
  // A sheet has two sides to see.
  EXPECT_FALSE(Primitives::Plane(10, 10, 10, 10)->closed());
}

// Each corner of a closed shape is one vertex, shaded once however many faces meet there; round
// shapes with more than six sides carry a six-sided version with fewer triangles, fewer-sided ones none.
TEST(MeshTest, ClosedShapesShareTheirCornersAndRoundOnesHaveALowDetailVersion) {
  EXPECT_EQ(Primitives::Box({1, 2, 3})->vertices().size(), 8u);
  EXPECT_EQ(Primitives::Cone(0.5f, 1.0f, 12)->vertices().size(), 13u) << "one vertex at the tip";
  EXPECT_EQ(Primitives::Sphere(0.5f, 8, 12)->vertices().size(), 7u * 12u + 2u) << "one vertex at each pole";

  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    bool hasLowDetail;
  };
  const Case cases[] = {
      {"cylinder, 12 sides", Primitives::Cylinder(0.5f, 1.0f, 12), true},
      {"cylinder, 6 sides", Primitives::Cylinder(0.5f, 1.0f, 6), false},
      {"cone, 10 sides", Primitives::Cone(0.5f, 1.0f, 10), true},
      {"sphere, 12 sides", Primitives::Sphere(0.5f, 8, 12), true},
      {"sphere, 6 sides", Primitives::Sphere(0.5f, 4, 6), false},
      {"capsule", Primitives::Capsule(0.5f, 2.0f, 12), true},
      {"ring", Primitives::Ring(1.0f, 0.12f, 24, 8), true},
      {"box", Primitives::Box({1, 1, 1}), false},
      {"hull", Primitives::Hull(0.5f), false},
  };
  for (const Case& c : cases) {
    const auto& low = c.mesh->lowDetail();
    EXPECT_EQ(low != nullptr, c.hasLowDetail) << c.name;
    if (!low) continue;
    EXPECT_LT(low->triangles().size(), c.mesh->triangles().size() * 3 / 5) << c.name;
    EXPECT_EQ(low->lowDetail(), nullptr) << c.name;
    // The same shape: the bounds agree to within what fewer sides cut off a round.
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(low->bounds().size()[axis], c.mesh->bounds().size()[axis], 0.15f * c.mesh->bounds().size()[axis])
          << c.name << " axis " << axis;
    }
  }
}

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
  // The fisherman holds the boat's rod (a model of its own on the rod's pivot), not one of his own.
  EXPECT_LT(ModelLibrary::Find("fisherman")->bounds.max().z, 0.6f);
}

}  // namespace
}  // namespace tw
