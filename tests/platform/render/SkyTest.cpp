// The sky is drawn after the solid world, on the far plane, into what the world leaves: it fills
// everything above the horizon, never covers the world or an opaque sea (those look the same over
// a plain background), and still shows through a see-through sea. Skipped where no GL context can
// be made.
#include <gtest/gtest.h>

#include <set>

#include "platform/render/Camera.h"
#include "platform/render/SkyPreset.h"
#include "platform/runtime/Engine.h"
#include "tests/support/OffscreenFrames.h"

namespace tw {
namespace {

constexpr int kW = 256, kH = 144;

// Looking over the sea towards the horizon with a crate in front, the day sky behind.
Json Bay(const char* seaColor) {
  return Json::parse(std::string(R"({"objects": [
    {"name": "Camera", "position": [0, 6, -40], "rotation": [8, 0, 0], "components": [
      {"type": "Camera", "fields": {"fieldOfView": 55}}, {"type": "Skybox", "fields": {"preset": "day"}}]},
    {"name": "Sea", "scale": [12, 1, 12], "components": [
      {"type": "MeshFilter", "fields": {"primitive": "plane"}},
      {"type": "MeshRenderer", "fields": {"color": ")") + seaColor + R"(", "water": true}}]},
    {"name": "Crate", "position": [0, 2, -30], "scale": [3, 3, 3], "components": [
      {"type": "MeshRenderer", "fields": {"model": "cube", "color": "#A0522D"}}]}
  ]})");
}

// Frames of the bay: with the sky, over a plain background, and with only the sky (nothing else on).
struct BayFrames {
  ImageRgba sky, plain, skyAlone;
};

BayFrames Film(const char* seaColor, Color background, test::OffscreenFrames& frames) {
  Engine engine;
  EXPECT_TRUE(engine.scenes().LoadSceneFromJson("Bay", Bay(seaColor)));
  engine.Frame(1.0 / 60);
  BayFrames out;
  frames.Draw(engine, out.sky);
  Camera* camera = engine.Find("Camera")->GetComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = background;
  frames.Draw(engine, out.plain);
  camera->clearFlags = CameraClearFlags::Skybox;
  engine.Find("Sea")->SetActive(false);
  engine.Find("Crate")->SetActive(false);
  frames.Draw(engine, out.skyAlone);
  return out;
}

uint32_t Rgb(const ImageRgba& img, size_t pixel) {
  return img.pixels[pixel * 4] << 16 | img.pixels[pixel * 4 + 1] << 8 | img.pixels[pixel * 4 + 2];
}

bool Black(const ImageRgba& img, size_t pixel) {
  return img.pixels[pixel * 4] == 0 && img.pixels[pixel * 4 + 1] == 0 && img.pixels[pixel * 4 + 2] == 0;
}

TEST(SkyTest, FillsWhatTheWorldLeavesAndNeverCoversIt) {
  test::OffscreenFrames frames(kW, kH);
  if (!frames.ok()) GTEST_SKIP() << "no offscreen GL context (EGL surfaceless) here";
  const BayFrames bay = Film("#1C6E8C", Color{0, 0, 0, 1}, frames);
  size_t world = 0, worldChanged = 0, open = 0, openNotSky = 0;
  for (size_t i = 0; i < static_cast<size_t>(kW) * kH; ++i) {
    if (Black(bay.plain, i)) {
      // Nothing drawn there: the sky, as it is drawn on its own.
      ++open;
      openNotSky += test::SameRgb(bay.sky, bay.skyAlone, i) ? 0 : 1;
    } else {
      ++world;
      worldChanged += test::SameRgb(bay.sky, bay.plain, i) ? 0 : 1;
    }
  }
  EXPECT_GT(world, static_cast<size_t>(kW) * kH / 3) << "the sea and the crate are in view";
  EXPECT_GT(open, static_cast<size_t>(kW) * kH / 5) << "so is the sky";
  EXPECT_EQ(worldChanged, 0u) << "the sky never draws over the world or an opaque sea";
  EXPECT_EQ(openNotSky, 0u) << "everywhere else is the sky";
  // And it is drawn, not left at the colour the frame is cleared to: its gradient has many shades.
  std::set<uint32_t> shades;
  for (size_t i = 0; i < static_cast<size_t>(kW) * kH; ++i) {
    if (Black(bay.plain, i)) shades.insert(Rgb(bay.sky, i));
  }
  EXPECT_GT(shades.size(), 8u);
}

TEST(SkyTest, ShowsThroughASeeThroughSea) {
  test::OffscreenFrames frames(kW, kH);
  if (!frames.ok()) GTEST_SKIP() << "no offscreen GL context (EGL surfaceless) here";
  // Over a background of the colour the frame is cleared to, the sky's horizon: a sea blended over
  // that and not over the sky would look the same.
  const BayFrames bay = Film("#1C6E8C80", SkyPreset::Named("day")->horizon, frames);
  // The bottom row is sea only, over the sky's ground colour.
  size_t differ = 0;
  for (size_t x = 0; x < kW; ++x) differ += test::SameRgb(bay.sky, bay.plain, (kH - 1) * kW + x) ? 0 : 1;
  EXPECT_EQ(differ, static_cast<size_t>(kW));
}

}  // namespace
}  // namespace tw
