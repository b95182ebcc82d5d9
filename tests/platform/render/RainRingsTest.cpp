// Rain on the sea: a drop that reaches the water ends there and leaves a ring lying on it, which
// stays where it began, widens and fades; without rings drops fall on through. Drawn, a ring
// leaves its middle clear, where a drop's soft disc would cover it. The drawing test is skipped
// where no GL context can be made.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Engine.h"
#include "tests/support/OffscreenFrames.h"
#include "tests/support/RunFor.h"

namespace tw {
namespace {

// One drop at a time falls straight down from 3 units above the sea (level 0.5 here).
Json Shower(bool ringsOnWater) {
  return Json::parse(std::string(R"({"objects": [
    {"name": "Camera", "position": [0, 12, 0], "rotation": [90, 0, 0], "components": [
      {"type": "Camera", "fields": {"fieldOfView": 40}}]},
    {"name": "Rain", "position": [0, 3.5, 0], "components": [
      {"type": "ParticleSystem", "fields": {"rateOverTime": 0, "stretch": true, "spread": 0, "shapeSize": [0, 0, 0],
        "direction": [0, -1, 0], "startSpeed": 10, "startLifetime": 2, "waterLevel": 0.5,
        "ringSize": 6, "ringLifetime": 4, "ringsOnWater": )") +
                     (ringsOnWater ? "true" : "false") + R"(}}]}
  ]})");
}

ParticleSystem& Rain(Engine& engine) { return *engine.Find("Rain")->GetComponent<ParticleSystem>(); }

TEST(RainRingsTest, ADropThatReachesTheSeaLeavesAStillRingThereThatEndsInItsTime) {
  struct Case {
    bool ringsOnWater;
    bool ringExpected;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.ringsOnWater ? "rings on" : "rings off");
    Engine engine;
    ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Shower", Shower(c.ringsOnWater)));
    engine.Frame(1.0 / 60);
    Rain(engine).Emit(1);
    test::RunFor(engine, 0.5, 1.0 / 60);  // 3 units at 10 a second: in the water after 0.3 s
    ASSERT_EQ(Rain(engine).particleCount(), 1);
    const Particle first = Rain(engine).particles()[0];
    EXPECT_EQ(first.ring, c.ringExpected);
    if (!c.ringExpected) {
      EXPECT_LT(first.position.y, 0.5f) << "the drop falls on through the sea";
      continue;
    }
    EXPECT_GT(first.position.y, 0.5f) << "lying on the water, clear of the waves";
    EXPECT_LT(first.position.y, 1.0f);
    EXPECT_NEAR(first.position.x, 0.0f, 1e-4f);
    EXPECT_NEAR(first.position.z, 0.0f, 1e-4f);
    EXPECT_GE(first.lifetime, 4 * 0.8f);
    EXPECT_LE(first.lifetime, 4 * 1.2f);
    test::RunFor(engine, 1.0, 1.0 / 60);
    ASSERT_EQ(Rain(engine).particleCount(), 1);
    EXPECT_EQ(Rain(engine).particles()[0].position, first.position) << "a ring stays where it began";
    test::RunFor(engine, 4.0, 1.0 / 60);
    EXPECT_EQ(Rain(engine).particleCount(), 0) << "the ring's life (at most 4.8 s) is over";
  }
}

TEST(RainRingsTest, ARingIsDrawnLyingOnTheWaterWithItsMiddleClear) {
  constexpr int kW = 128, kH = 128;
  test::OffscreenFrames frames(kW, kH);
  if (!frames.ok()) GTEST_SKIP() << "no offscreen GL context (EGL surfaceless) here";
  Engine engine;
  ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Shower", Shower(true)));
  Camera* camera = engine.Find("Camera")->GetComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Color{0.1f, 0.2f, 0.3f, 1.0f};
  engine.Frame(1.0 / 60);
  ImageRgba empty, ring;
  frames.Draw(engine, empty);
  Rain(engine).Emit(1);
  test::RunFor(engine, 2.0, 1.0 / 60);  // a ring for some 1.7 s of its 3.2-4.8: 2.3-4.5 units across
  ASSERT_TRUE(Rain(engine).particleCount() == 1 && Rain(engine).particles()[0].ring);
  frames.Draw(engine, ring);

  // Straight below the camera, the ring's middle is the middle of the frame.
  const auto at = [&](int x, int y) { return static_cast<size_t>(y) * kW + x; };
  EXPECT_TRUE(test::SameRgb(empty, ring, at(kW / 2, kH / 2))) << "the middle of a ring is clear";
  size_t drawn = 0;
  for (size_t i = 0; i < static_cast<size_t>(kW) * kH; ++i) drawn += test::SameRgb(empty, ring, i) ? 0 : 1;
  EXPECT_GT(drawn, 100u) << "the ring shows";
  // Lying flat and seen from above, it is as wide as it is deep.
  int left = kW, right = -1, top = kH, bottom = -1;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (test::SameRgb(empty, ring, at(x, y))) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  EXPECT_NEAR(right - left, bottom - top, 3);
}

}  // namespace
}  // namespace tw
