// The sea as the renderer draws the waves' mesh: over open water two frames half a second apart
// differ, and only where the water is; with the waves' height at 0 they are the same to the last
// bit. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include "game/activities/TI_Waves.h"
#include "platform/render/Screenshot.h"
#include "tests/support/OffscreenFrames.h"
#include "tests/support/RunFor.h"

namespace tw {
namespace {

constexpr int kW = 256, kH = 144;

// A camera looking over the sea towards the horizon, a buoy held clear above the waves, the day sky.
Json Sea(float wavesHeight) {
  return Json::parse(R"({"objects": [
    {"name": "Camera", "position": [0, 6, -40], "rotation": [12, 0, 0], "components": [
      {"type": "Camera", "fields": {"fieldOfView": 55}}, {"type": "Skybox", "fields": {"preset": "day"}}]},
    {"name": "Water", "scale": [12, 1, 12], "components": [
      {"type": "MeshFilter", "fields": {"primitive": "plane"}},
      {"type": "MeshRenderer", "fields": {"color": "#1C6E8C", "water": true}},
      {"type": "TI_Waves", "fields": {"wavesHeight": )" +
                     std::to_string(wavesHeight) + R"(}}]},
    {"name": "Buoy", "position": [4, 1, -20], "components": [{"type": "MeshRenderer", "fields": {"model": "buoy"}}]}
  ]})");
}

struct SeaFrames {
  ImageRgba before, after, withoutWater;
};

SeaFrames Film(float wavesHeight, test::OffscreenFrames& frames) {
  Engine engine;
  EXPECT_TRUE(engine.scenes().LoadSceneFromJson("Sea", Sea(wavesHeight)));
  test::RunFrames(engine, 30, 1.0 / 60);
  SeaFrames out;
  frames.Draw(engine, out.before);
  test::RunFrames(engine, 30, 1.0 / 60);
  frames.Draw(engine, out.after);
  engine.Find("Water")->SetActive(false);
  frames.Draw(engine, out.withoutWater);
  return out;
}

TEST(WaterLookTest, TheSeaMovesWhereItIsAndOnlyThere) {
  test::OffscreenFrames frames(kW, kH);
  if (!frames.ok()) GTEST_SKIP() << "no offscreen GL context (EGL surfaceless) here";
  SeaFrames sea = Film(0.2f, frames);
  size_t water = 0, moved = 0, movedOffWater = 0;
  for (size_t i = 0; i < static_cast<size_t>(kW) * kH; ++i) {
    // Water is where taking it away changes the picture.
    const bool isWater = !test::SameRgb(sea.before, sea.withoutWater, i);
    water += isWater ? 1 : 0;
    if (test::SameRgb(sea.before, sea.after, i)) continue;
    ++moved;
    movedOffWater += isWater ? 0 : 1;
  }
  ASSERT_GT(water, static_cast<size_t>(kW) * kH / 3) << "the sea fills the lower part of the view";
  EXPECT_GT(moved, water / 4) << "a quarter of the sea at least changes in half a second";
  EXPECT_EQ(movedOffWater, 0u) << "the sky and the buoy stand still";
}

TEST(WaterLookTest, StillWaterDrawsTheSameFrameEveryTime) {
  test::OffscreenFrames frames(kW, kH);
  if (!frames.ok()) GTEST_SKIP() << "no offscreen GL context (EGL surfaceless) here";
  SeaFrames sea = Film(0.0f, frames);
  EXPECT_EQ(sea.before.pixels, sea.after.pixels);
}

}  // namespace
}  // namespace tw
