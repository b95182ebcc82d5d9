// The sun's shadows: a crate held above lit ground (tagged, so drawn on its own as a boat or a
// machine is; untagged scenery is merged, receives shadows and casts none) darkens the ground where the sun's rays pass
// it, and only there; a sky whose shadows are switched off (strength 0) draws none, and the
// shadow map costs draw calls only while something casts. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include "platform/render/RenderSettings.h"
#include "platform/runtime/Engine.h"
#include "tests/support/OffscreenFrames.h"

namespace tw {
namespace {

constexpr int kW = 256, kH = 144;

Json Yard() {
  return Json::parse(R"({"objects": [
    {"name": "Camera", "position": [0, 14, -14], "rotation": [45, 0, 0], "components": [
      {"type": "Camera", "fields": {"fieldOfView": 60}}, {"type": "Skybox", "fields": {"preset": "day"}}]},
    {"name": "Ground", "scale": [4, 1, 4], "components": [
      {"type": "MeshFilter", "fields": {"primitive": "plane"}},
      {"type": "MeshRenderer", "fields": {"color": "#D8D0C0", "receiveFog": false}}]},
    {"name": "Crate", "tag": "Obstacle", "position": [0, 3, 0], "scale": [2, 2, 2], "components": [
      {"type": "MeshRenderer", "fields": {"model": "cube", "color": "#A0522D"}}]}
  ]})");
}

int Brightness(const ImageRgba& img, size_t pixel) {
  return img.pixels[pixel * 4] + img.pixels[pixel * 4 + 1] + img.pixels[pixel * 4 + 2];
}

TEST(ShadowTest, ACrateAboveTheGroundDarkensItWhereTheSunIsBlockedAndNowhereElse) {
  test::OffscreenFrames frames(kW, kH);
  if (!frames.ok()) GTEST_SKIP() << "no offscreen GL context (EGL surfaceless) here";
  Engine engine;
  ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Yard", Yard()));
  engine.Frame(1.0 / 60);

  ImageRgba shadowed, unshadowed, withoutCrate;
  const FrameStats withShadow = frames.Draw(engine, shadowed);
  EXPECT_GE(withShadow.shadowDrawCalls, 1);
  RenderSettings::Of(engine).mutableSky().shadowStrength = 0.0f;
  frames.Draw(engine, unshadowed);
  engine.Find("Crate")->SetActive(false);
  const FrameStats nothingCasts = frames.Draw(engine, withoutCrate);
  EXPECT_EQ(nothingCasts.shadowDrawCalls, 0);

  // The shadow is the only difference between the first two frames: darker ground, never lighter.
  int darker = 0, lighter = 0, onTheCrate = 0;
  for (size_t i = 0; i < static_cast<size_t>(kW) * kH; ++i) {
    const int d = Brightness(shadowed, i) - Brightness(unshadowed, i);
    if (d < -30) {
      ++darker;
      // Ground shows there once the crate is gone too: the shadow lies on the ground.
      if (Brightness(withoutCrate, i) != Brightness(unshadowed, i)) ++onTheCrate;
    }
    if (d > 3) ++lighter;
  }
  EXPECT_GT(darker, 60) << "a crate's shadow of some size";
  EXPECT_EQ(lighter, 0);
  EXPECT_LT(onTheCrate, darker / 10) << "the crate does not shade its own lit faces";
}

}  // namespace
}  // namespace tw
