/*
 * Runs TI_Waves on a water mesh through engine frames and compares the vertices with a copy taken
 * before the waves were added. The fixture builds the object, steps time and reads the live mesh,
 * so a test calls Water first, then Frames, then Now. The cases cover which vertices move, the
 * height formula, bad grid sizes, the dependence on frame rate and the heights WaterService gives.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/activities/TI_Waves.h"
#include "platform/physics/WaterService.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Primitives.h"
#include "tests/support/RunFor.h"

namespace tw {
namespace {

class WavesTest : public ::testing::Test {
 protected:
  // A water object with `mesh` (the 11 x 11 plane when null) and waves on it.
  TI_Waves* Water(std::shared_ptr<Mesh> mesh = nullptr) {
    GameObject* g = engine.CreateGameObject("Water");
    filter = g->AddComponent<MeshFilter>();
    if (mesh) filter->SetMesh(mesh);
    else filter->primitive = "plane";
    // Copied before TI_Waves is added, so these are the resting positions.
    authored = filter->mesh()->vertices();
    return g->AddComponent<TI_Waves>();
  }
  void Frames(int n, double dt = 1.0 / 60) { test::RunFrames(engine, n, dt); }
  const std::vector<Vector3>& Now() { return filter->mesh()->vertices(); }
  Engine engine;
  MeshFilter* filter = nullptr;
  std::vector<Vector3> authored;
};

// Index a is row a / 11, column a % 11, so this holds on the outer rows and columns: 12 is row 1,
// column 1 and moves, 21 is row 1, column 10 and does not.
bool OnRing(int a) { return a <= 10 || a >= 110 || a % 11 == 0 || a % 11 == 10; }

TEST_F(WavesTest, RingStaysInteriorMovesAndOffsetsComeOffExactly) {
  TI_Waves* waves = Water();
  ASSERT_EQ(authored.size(), 121u);
  int movedInterior = 0;
  for (int frame = 0; frame < 37; ++frame) {
    Frames(1);
    for (int a = 0; a < 121; ++a) {
      if (OnRing(a)) {
        ASSERT_EQ(Now()[a], authored[a]) << a;
        ASSERT_EQ(waves->lastDy[a], Vector3::zero()) << a;
      } else if (Now()[a].y != authored[a].y) {
        ++movedInterior;
      }
    }
  }
  // 81 is the 9 x 9 interior; asking for 30 of the 37 frames leaves room for frames in which a
  // vertex is at its authored height.
  EXPECT_GT(movedInterior, 81 * 30);
  for (int a = 0; a < 121; ++a) {
    Vector3 rest = Now()[a] - waves->lastDy[a];
    EXPECT_NEAR(rest.y, authored[a].y, 1e-6f) << a;
    EXPECT_EQ(rest.x, authored[a].x);
    EXPECT_EQ(rest.z, authored[a].z);
  }
  EXPECT_EQ(waves->meshCounter, 0);
}

TEST_F(WavesTest, FollowsTheWaveRuleAndRefreshesTheBounds) {
  TI_Waves* waves = Water();
  Frames(3);
  // Third frame: iterator was 2 x speed when the heights were made.
  const int a = 5 * 11 + 4;
  // For vertex 59 the frame time, the index and 2 x 0.05 of iterator add up to p = 59.117. The
  // third frame then leaves iterator at 0.15.
  float p = static_cast<float>(1.0 / 60) + static_cast<float>(a) + 0.1f;
  EXPECT_NEAR(Now()[a].y, 0.2f * std::sin(p) * std::cos(0.1f * p), 1e-5f);
  EXPECT_NEAR(waves->iterator, 0.15f, 1e-6f);
  float top = -1.0f;
  for (const Vector3& v : Now()) top = std::max(top, v.y);
  EXPECT_FLOAT_EQ(filter->mesh()->bounds().max().y, top);
}

TEST_F(WavesTest, LargerMeshMovesOnlyInteriorVerticesUpToIndex109) {
  std::vector<Vector3> vertices;
  for (int i = 0; i < 150; ++i) vertices.push_back({static_cast<float>(i % 11), 1.0f, static_cast<float>(i / 11)});
  TI_Waves* waves = Water(std::make_shared<Mesh>(vertices, std::vector<uint32_t>{0, 1, 2}));
  Frames(5);
  ASSERT_EQ(Now().size(), 150u);
  ASSERT_EQ(waves->lastDy.size(), 150u);
  for (int a = 0; a < 150; ++a) {
    bool moves = a <= 109 && !OnRing(a);
    EXPECT_EQ(Now()[a].y != 1.0f, moves) << a;
  }
}

TEST_F(WavesTest, ZeroHeightKeepsTheSeaFlat) {
  TI_Waves* waves = Water();
  waves->wavesHeight = 0.0f;
  Frames(20);
  for (int a = 0; a < 121; ++a) {
    EXPECT_EQ(Now()[a], authored[a]);
    EXPECT_EQ(waves->lastDy[a], Vector3::zero());
  }
}

TEST_F(WavesTest, GridSizeSetToNoGridAfterStartFreezesTheWaterInsteadOfDividingByZero) {
  for (int n : {0, 1, -11}) {
    SCOPED_TRACE(n);
    TI_Waves* waves = Water();
    Frames(3);
    // A copy, because Now() returns a reference to the live vertices and would be compared with
    // itself.
    const std::vector<Vector3> shape = Now();
    waves->gridSize = n;  // as a stored scene or an automation "set" may leave it
    Frames(2);
    EXPECT_EQ(Now(), shape);
    engine.DestroyImmediate(&waves->gameObject());
  }
}

// The step is 0.05 radians per frame whatever the frame's length: 60 x 0.05 = 3.0 in a second at
// 60 fps, 30 x 0.05 = 1.5 at 30.
TEST_F(WavesTest, PhaseAdvancesBySpeedPerFrameSoFasterAtHigherFrameRates) {
  struct Case {
    int fps;
    float radiansPerSecond;
  };
  for (Case c : {Case{60, 3.0f}, Case{30, 1.5f}}) {
    TI_Waves* waves = Water();
    Frames(1, 1.0 / c.fps);  // start
    double before = waves->iterator;
    Frames(c.fps, 1.0 / c.fps);
    EXPECT_NEAR(waves->iterator - before, c.radiansPerSecond, 1e-3f) << c.fps;
    engine.DestroyImmediate(&waves->gameObject());
  }
}

TEST_F(WavesTest, BoatsFloatOnTheSameHeights) {
  TI_Waves* waves = Water();
  waves->transform().SetPosition({100.0f, 2.0f, 0.0f});
  waves->transform().SetLocalScale({10.0f, 1.0f, 10.0f});
  Frames(4);
  WaterService& water = WaterService::Of(engine);
  ASSERT_EQ(water.surface(), waves);
  // Grid vertex (x 3, z 6) sits at local (-2, 0, 1), world (80, 2, 10).
  const int a = 6 * 11 + 3;
  EXPECT_NEAR(water.HeightAt(80.0f, 10.0f), 2.0f + Now()[a].y, 1e-4f);
  // Half way to the next vertex along x is the mean of the two.
  EXPECT_NEAR(water.HeightAt(85.0f, 10.0f), 2.0f + 0.5f * (Now()[a].y + Now()[a + 1].y), 1e-4f);
  // Half width 5 x scale 10 puts the plane between x 50 and 150, so 500 falls outside and gets the
  // object's own height.
  EXPECT_FLOAT_EQ(water.HeightAt(500.0f, 0.0f), 2.0f) << "off the plane the sea is calm";
  waves->gameObject().SetActive(false);
  EXPECT_EQ(water.surface(), nullptr);
}

}  // namespace
}  // namespace tw
