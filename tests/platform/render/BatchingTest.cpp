// How the renderer keeps draw calls few: copies of a model drawn together in one call per part
// mesh, standing scenery merged at scene load, what the camera cannot see left out, and a merged
// prop that moves or is switched off drawn where it now is, round scenery seen small drawn with
// fewer sides. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/render/ModelLibrary.h"
#include "platform/runtime/Engine.h"
#include "tests/support/OffscreenFrames.h"

namespace tw {
namespace {

constexpr int kW = 320, kH = 180;

Json Camera(Json position, Json rotation) {
  return {{"name", "Camera"},
          {"position", std::move(position)},
          {"rotation", std::move(rotation)},
          {"components",
           Json::array({{{"type", "Camera"}, {"fields", {{"clearFlags", 1}, {"backgroundColor", {0, 0, 0.5, 1}}}}}})}};
}

Json Model(const std::string& name, const std::string& model, Json position, Json fields = Json::object()) {
  fields["model"] = model;
  return {{"name", name},
          {"position", std::move(position)},
          {"components", Json::array({{{"type", "MeshRenderer"}, {"fields", std::move(fields)}}})}};
}

bool Red(const ImageRgba& img, int x, int y) {
  const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
  return p[0] > 200 && p[1] < 40 && p[2] < 40;
}

TEST(BatchingTest, TwoHundredBuoysAndAFewRocksCostAHandfulOfCallsAndWhatIsBehindTheCameraIsLeftOut) {
  test::OffscreenFrames frames(kW, kH);
  if (!frames.ok()) GTEST_SKIP() << "no offscreen GL context (EGL surfaceless) here";
  Json objects = Json::array({Camera({0, 12, -30}, {20, 0, 0})});
  for (int i = 0; i < 200; ++i) objects.push_back(Model("Buoy", "buoy", {(i % 20) * 2.0 - 19.0, 0, (i / 20) * 3.0}));
  for (int i = 0; i < 5; ++i) objects.push_back(Model("Rock", "rock", {i * 4.0 - 8.0, 0, -5}));
  objects.push_back(Model("Behind", "rock", {0, 0, -200}));
  Engine engine;
  ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Buoys", {{"objects", objects}}));
  engine.Frame(1.0 / 60);

  const size_t buoyParts = ModelLibrary::Find("buoy")->parts.size();
  const size_t rockParts = ModelLibrary::Find("rock")->parts.size();
  ImageRgba img;
  for (int frame = 0; frame < 3; ++frame) {
    engine.Frame(1.0 / 60);
    FrameStats stats = frames.Draw(engine, img);
    // The buoys are too many copies to merge: one call per distinct part mesh, in the camera's
    // pass and in the sun's shadow map. The rocks in view are one merged mesh, drawn into the
    // sun's standing map once; the one far behind is another, culled from the camera's view
    // (the sun's box reaches far up its rays, so it may stand in that).
    EXPECT_LE(stats.drawCalls - stats.shadowDrawCalls, static_cast<int>(buoyParts) + 1) << "frame " << frame;
    EXPECT_LE(stats.shadowDrawCalls - stats.staticShadowDrawCalls, static_cast<int>(buoyParts)) << "frame " << frame;
    EXPECT_LE(stats.staticShadowDrawCalls, frame == 0 ? 2 : 0) << "frame " << frame;
    EXPECT_EQ(stats.meshesDrawn, static_cast<int>(200 * buoyParts + 5 * rockParts)) << "frame " << frame;
    EXPECT_EQ(stats.meshesCulled, static_cast<int>(rockParts)) << "frame " << frame;
  }
  int red = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * kW + x) * 4];
      red += p[0] > 2 * p[1] && p[0] > 2 * p[2] && p[0] > 100 ? 1 : 0;
    }
  }
  EXPECT_GT(red, 500) << "the buoys are drawn";
}

TEST(BatchingTest, AMergedPropThatMovesOrIsSwitchedOffOrDestroyedIsDrawnAsItNowIs) {
  test::OffscreenFrames frames(kW, kH);
  if (!frames.ok()) GTEST_SKIP() << "no offscreen GL context (EGL surfaceless) here";
  Json fields = {{"color", {1, 0, 0, 1}}, {"unlit", true}, {"receiveFog", false}};
  Json objects = Json::array({Camera({0, 0, -10}, {0, 0, 0}), Model("Box", "cube", {-3, 0, 0}, fields),
                              Model("Other", "cube", {0, 3, 0}, fields)});
  Engine engine;
  ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Props", {{"objects", objects}}));
  engine.Frame(1.0 / 60);
  GameObject* box = engine.Find("Box");
  ASSERT_NE(box, nullptr);
  // Where the box stands at x = -3 and at x = +3 (the camera looks along +z from 10 units away).
  const int left = kW / 2 - 48, right = kW / 2 + 48, middle = kH / 2;

  ImageRgba img;
  frames.Draw(engine, img);
  EXPECT_TRUE(Red(img, left, middle));
  EXPECT_FALSE(Red(img, right, middle));

  box->transform().SetPosition({3, 0, 0});
  frames.Draw(engine, img);
  EXPECT_FALSE(Red(img, left, middle)) << "the merged copy must not stay behind";
  EXPECT_TRUE(Red(img, right, middle)) << "the prop is drawn where it went";

  box->SetActive(false);
  frames.Draw(engine, img);
  EXPECT_FALSE(Red(img, right, middle));
  box->SetActive(true);
  frames.Draw(engine, img);
  EXPECT_TRUE(Red(img, right, middle)) << "switched on again";

  GameObject* other = engine.Find("Other");
  const int top = kH / 2 - 48;
  EXPECT_TRUE(Red(img, kW / 2, top));
  engine.Destroy(other);
  engine.Frame(1.0 / 60);
  frames.Draw(engine, img);
  EXPECT_FALSE(Red(img, kW / 2, top)) << "a destroyed prop leaves its batch";
}

int Differing(const ImageRgba& a, const ImageRgba& b) {
  int n = 0;
  for (size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int{a.pixels[i + c]} - int{b.pixels[i + c]}));
    n += d > 40 ? 1 : 0;
  }
  return n;
}

int Covered(const ImageRgba& img) {
  int n = 0;
  for (size_t i = 0; i + 3 < img.pixels.size(); i += 4) n += img.pixels[i + 2] < 100 ? 1 : 0;  // not the blue
  return n;
}

// Merged barrels far off are drawn in low detail (the same barrels tagged, so drawn one by one in
// full, show how few pixels that changes), in full again once the camera comes near, and a
// camera between the two limits keeps the detail it had.
TEST(BatchingTest, RoundScenerySeenSmallIsDrawnWithFewerSidesAndLooksTheSame) {
  test::OffscreenFrames frames(kW, kH);
  if (!frames.ok()) GTEST_SKIP() << "no offscreen GL context (EGL surfaceless) here";
  auto scene = [](bool tagged) {
    Json objects = Json::array({Camera({0, 1, -12}, {0, 0, 0})});
    for (int i = 0; i < 5; ++i) {
      Json barrel = Model("Barrel", "barrel", {i * 1.2 - 2.4, 0, 0});
      if (tagged) barrel["tag"] = "Obstacle";
      objects.push_back(barrel);
    }
    return Json{{"objects", objects}};
  };
  Engine merged, single;
  ASSERT_TRUE(merged.scenes().LoadSceneFromJson("Merged", scene(false)));
  ASSERT_TRUE(single.scenes().LoadSceneFromJson("Single", scene(true)));
  merged.Frame(1.0 / 60);
  single.Frame(1.0 / 60);

  // At 12 units a barrel's 0.4-unit radius covers about 5 pixels of this 180-pixel-high view.
  ImageRgba low, full;
  const FrameStats lowStats = frames.Draw(merged, low);
  const FrameStats fullStats = frames.Draw(single, full);
  int fullTriangles = 0, lowTriangles = 0;
  for (const ModelPart& part : ModelLibrary::Find("barrel")->parts) {
    fullTriangles += 5 * static_cast<int>(part.mesh->triangles().size() / 3);
    const Mesh& low = part.mesh->lowDetail() ? *part.mesh->lowDetail() : *part.mesh;
    lowTriangles += 5 * static_cast<int>(low.triangles().size() / 3);
  }
  ASSERT_LT(lowTriangles, fullTriangles * 3 / 5);
  // The camera's pass alone: the sun's map draws the barrels too.
  EXPECT_EQ(lowStats.triangles - lowStats.shadowTriangles, lowTriangles) << "every barrel in low detail";
  EXPECT_GE(fullStats.triangles - fullStats.shadowTriangles, fullTriangles) << "drawn one by one, in full";
  const int covered = Covered(full);
  EXPECT_GT(covered, 300) << "the barrels are in view";
  EXPECT_LT(Differing(low, full), covered / 20) << "fewer sides change few of the barrels' pixels";

  GameObject* camera = merged.Find("Camera");
  ASSERT_NE(camera, nullptr);
  camera->transform().SetPosition({0, 1, -2.5f});  // 18 pixels or more: full detail
  ImageRgba img;
  auto cameraTriangles = [&] {
    const FrameStats stats = frames.Draw(merged, img);
    return stats.triangles - stats.shadowTriangles;
  };
  EXPECT_EQ(cameraTriangles(), fullTriangles);
  camera->transform().SetPosition({0, 1, -6.9f});  // 8.5 to 9.3 pixels, between the limits
  EXPECT_EQ(cameraTriangles(), fullTriangles) << "coming away, full detail is kept for a while";
  camera->transform().SetPosition({0, 1, -12});
  cameraTriangles();
  camera->transform().SetPosition({0, 1, -6.9f});
  EXPECT_EQ(cameraTriangles(), lowTriangles) << "coming near, low detail is kept for a while";
}

}  // namespace
}  // namespace tw
