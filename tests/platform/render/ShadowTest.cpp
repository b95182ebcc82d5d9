// The sun's shadows: a crate held above lit ground (tagged, so drawn on its own as a boat or a
// machine is) darkens the ground where the sun's rays pass it, and only there; a sky whose shadows
// are switched off (strength 0) draws none, and the shadow map costs draw calls only while
// something casts. Untagged scenery, merged at load, casts too, from a depth map of its own that is
// drawn again only when the shadowed square steps on the sun's grid, the sky changes or a member
// leaves its batch. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/render/RenderSettings.h"
#include "platform/runtime/Engine.h"
#include "tests/support/OffscreenFrames.h"

namespace tw {
namespace {

constexpr int kW = 256, kH = 144;

// Lit ground seen from above and behind, a tagged crate held over it; with `block`, a box standing
// on the ground beside it, merged as scenery unless `blockTagged`.
Json Yard(bool block = false, bool blockTagged = false) {
  Json yard = Json::parse(R"({"objects": [
    {"name": "Camera", "position": [0, 14, -14], "rotation": [45, 0, 0], "components": [
      {"type": "Camera", "fields": {"fieldOfView": 60}}, {"type": "Skybox", "fields": {"preset": "day"}}]},
    {"name": "Ground", "scale": [4, 1, 4], "components": [
      {"type": "MeshFilter", "fields": {"primitive": "plane"}},
      {"type": "MeshRenderer", "fields": {"color": "#D8D0C0", "receiveFog": false}}]},
    {"name": "Crate", "tag": "Obstacle", "position": [0, 3, 0], "scale": [2, 2, 2], "components": [
      {"type": "MeshRenderer", "fields": {"model": "cube", "color": "#A0522D"}}]}
  ]})");
  if (block) {
    Json box = Json::parse(R"({"name": "Block", "position": [6, 1, -3], "scale": [2, 2, 2], "components": [
      {"type": "MeshRenderer", "fields": {"model": "cube", "color": "#5C7A99"}}]})");
    if (blockTagged) box["tag"] = "Obstacle";
    yard["objects"].push_back(box);
  }
  return yard;
}

int Brightness(const ImageRgba& img, size_t pixel) {
  return img.pixels[pixel * 4] + img.pixels[pixel * 4 + 1] + img.pixels[pixel * 4 + 2];
}

// Pixels clearly darker in `a` than in `b`, and (through `lighter`) those any lighter.
int Darkened(const ImageRgba& a, const ImageRgba& b, int* lighter = nullptr) {
  int darker = 0;
  for (size_t i = 0; i < static_cast<size_t>(kW) * kH; ++i) {
    const int d = Brightness(a, i) - Brightness(b, i);
    darker += d < -30 ? 1 : 0;
    if (lighter && d > 3) ++*lighter;
  }
  return darker;
}

// Pixels whose colour differs by more than `tolerance` in some channel.
int Differing(const ImageRgba& a, const ImageRgba& b, int tolerance) {
  int n = 0;
  for (size_t i = 0; i + 3 < a.pixels.size() && i + 3 < b.pixels.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int{a.pixels[i + c]} - int{b.pixels[i + c]}));
    n += d > tolerance ? 1 : 0;
  }
  return n;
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
  EXPECT_EQ(nothingCasts.shadowDrawCalls, 0) << "flat ground casts nothing worth a pass";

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

// A box merged as scenery casts the shadow it casts when drawn on its own, the crate's drawn over
// the copied standing map beside it, on the desktop profile and on the phones' ES context alike.
class MergedShadowTest : public testing::TestWithParam<GlApi> {};

TEST_P(MergedShadowTest, AMergedBoxCastsTheShadowItCastsWhenDrawnOnItsOwn) {
  std::string why;
  test::OffscreenFrames frames(kW, kH, &why, GetParam());
  if (!frames.ok()) GTEST_SKIP() << "no offscreen context of this API here: " << why;
  Engine merged, single;
  ASSERT_TRUE(merged.scenes().LoadSceneFromJson("Yard", Yard(true, false)));
  ASSERT_TRUE(single.scenes().LoadSceneFromJson("Yard", Yard(true, true)));
  merged.Frame(1.0 / 60);
  single.Frame(1.0 / 60);

  ImageRgba cached, direct, noCrate, unshadowed;
  const FrameStats stats = frames.Draw(merged, cached);
  EXPECT_EQ(stats.staticShadowDrawCalls, 1) << "the box's batch, once";
  merged.Find("Crate")->SetActive(false);
  frames.Draw(merged, noCrate);  // the standing map read as it is, nothing drawn over it
  RenderSettings::Of(merged).mutableSky().shadowStrength = 0.0f;
  frames.Draw(merged, unshadowed);

  GlRenderer fresh;
  ASSERT_TRUE(fresh.ok());
  const FrameStats singleStats = frames.Draw(single, direct, fresh);
  EXPECT_EQ(singleStats.staticShadowDrawCalls, 0) << "nothing merged";

  int lighter = 0;
  const int boxShadow = Darkened(noCrate, unshadowed, &lighter);
  EXPECT_GT(boxShadow, 60) << "the merged box's shadow lies on the ground";
  EXPECT_EQ(lighter, 0);
  EXPECT_GT(Darkened(cached, unshadowed), boxShadow + 60) << "and the crate's beside it";
  EXPECT_LT(Differing(cached, direct, 12), 30) << "the same shadows as both drawn on their own";
}

INSTANTIATE_TEST_SUITE_P(Apis, MergedShadowTest, testing::Values(GlApi::Desktop, GlApi::Es),
                         [](const testing::TestParamInfo<GlApi>& info) {
                           return info.param == GlApi::Es ? std::string("Es") : std::string("Desktop");
                         });

// The standing map is drawn once for a still camera, again once the camera has gone past a step
// of the sun's grid (and then matches a renderer that draws everything afresh), again for another
// sky, and a member leaving its batch takes its shadow with it.
TEST(ShadowTest, TheScenerysShadowIsDrawnAgainOnlyWhenTheSquareStepsTheSkyChangesOrAMemberLeaves) {
  test::OffscreenFrames frames(kW, kH);
  if (!frames.ok()) GTEST_SKIP() << "no offscreen GL context (EGL surfaceless) here";
  Engine engine;
  ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Yard", Yard(true, false)));
  engine.Frame(1.0 / 60);
  engine.Find("Crate")->SetActive(false);  // the box alone casts

  // Frames in which the standing map was drawn, over `count` frames of the current state.
  ImageRgba img;
  auto staticPasses = [&](int count) {
    int passes = 0;
    for (int i = 0; i < count; ++i) {
      engine.Frame(1.0 / 60);
      passes += frames.Draw(engine, img).staticShadowDrawCalls > 0 ? 1 : 0;
    }
    return passes;
  };
  EXPECT_EQ(staticPasses(30), 1) << "a still camera";

  GameObject* camera = engine.Find("Camera");
  ASSERT_NE(camera, nullptr);
  camera->transform().SetPosition({-0.2f, 14, -14});
  EXPECT_LE(staticPasses(5), 1) << "a small move crosses one step at most";
  camera->transform().SetPosition({4, 14, -22});  // 9 units back toward the sun: past a step of its grid
  EXPECT_EQ(staticPasses(10), 1);
  {
    GlRenderer fresh;
    ASSERT_TRUE(fresh.ok());
    ImageRgba afresh;
    frames.Draw(engine, afresh, fresh);
    EXPECT_LT(Differing(img, afresh, 2), 10) << "the standing map drawn for where the camera now is";
  }

  ASSERT_TRUE(RenderSettings::Of(engine).SetSky("evening"));
  EXPECT_EQ(staticPasses(10), 1) << "another sky";

  ImageRgba withBox, withoutBox, unshadowed;
  frames.Draw(engine, withBox);
  engine.Find("Block")->SetActive(false);
  const FrameStats left = frames.Draw(engine, withoutBox);
  EXPECT_EQ(left.shadowDrawCalls, 0) << "the batch is empty: nothing stands in the standing map";
  RenderSettings::Of(engine).mutableSky().shadowStrength = 0.0f;
  frames.Draw(engine, unshadowed);
  EXPECT_GT(Darkened(withBox, unshadowed), 60);
  EXPECT_EQ(Darkened(withoutBox, unshadowed), 0) << "the box's shadow left with it";
}

}  // namespace
}  // namespace tw
