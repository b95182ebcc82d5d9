// Offscreen frames of a tiny scene: the sky or clear colour, a coloured box where the camera sees
// it, and text pixels inside the Text's rect. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "platform/render/Screenshot.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Text.h"
#include "tests/support/OffscreenFrames.h"
#include "tests/support/RenderScene.h"
#include "tests/support/TempFolder.h"

namespace tw {
namespace {

using test::TinyScene;

constexpr int kW = 320, kH = 180;

struct Pixel {
  int r, g, b;
};

Pixel At(const ImageRgba& img, int x, int y) {
  const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
  return {p[0], p[1], p[2]};
}

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OffscreenRenderingAvailable()) GTEST_SKIP() << "no offscreen GL context (EGL surfaceless) here";
    ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Tiny", TinyScene()));
    engine.Frame(1.0 / 60);
  }
  Engine engine;
};

TEST_F(ScreenshotTest, FrameShowsTheBoxColourWhereTheDeepestCameraLooksAndTextInItsRect) {
  ImageRgba img;
  FrameStats stats;
  ASSERT_TRUE(RenderToImage(engine, kW, kH, img, &stats));
  ASSERT_EQ(img.width, kW);
  EXPECT_GE(stats.drawCalls, 2);

  // A unit box 5 units ahead with a 60 degree vertical view spans about 31 pixels of 180.
  Pixel centre = At(img, kW / 2, kH / 2);
  EXPECT_GT(centre.r, 240);
  EXPECT_LT(centre.g, 15);
  EXPECT_LT(centre.b, 15);
  // Around it: the depth-1 camera's clear colour, not the green of the camera looking away.
  Pixel side = At(img, kW / 2 + 60, kH / 2);
  EXPECT_LT(side.r, 10);
  EXPECT_NEAR(side.b, 128, 3);
  EXPECT_LT(side.g, 10);

  // The label's rect at 320 x 180 (scale 0.25): x 5..105, y 5..35. Count yellow pixels there and outside.
  int inside = 0, outside = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      Pixel p = At(img, x, y);
      bool yellow = p.r > 200 && p.g > 200 && p.b < 80;
      if (!yellow) continue;
      (x >= 5 && x < 105 && y >= 5 && y < 35 ? inside : outside)++;
    }
  }
  EXPECT_GT(inside, 60);
  EXPECT_EQ(outside, 0);
}

TEST_F(ScreenshotTest, PngIsWrittenAndBadPathsOrSizesAreRefused) {
  test::TempFolder folder;
  auto path = folder.Path() / "shot.png";
  ASSERT_TRUE(RenderScreenshot(engine, path, kW, kH));
  EXPECT_GT(std::filesystem::file_size(path), 100u);
  std::filesystem::remove(path);
  EXPECT_FALSE(RenderScreenshot(engine, "/nonexistent-dir/x.png", kW, kH));
  EXPECT_FALSE(RenderScreenshot(engine, path, 0, kH));
  // A device that is always full, and a FIFO no one reads (which once hung the frame), are refused.
  EXPECT_FALSE(RenderScreenshot(engine, "/dev/full", kW, kH));
  const auto fifo = folder.Path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(RenderScreenshot(engine, fifo, kW, kH));
}

TEST_F(ScreenshotTest, AScaledWorldFillsTheFrameUnderAUiDrawnAtFullSharpness) {
  test::OffscreenFrames frames(kW, kH);
  ASSERT_TRUE(frames.ok());
  ImageRgba full, half;
  frames.Draw(engine, full);
  frames.renderer().SetResolutionScale(0.5f);
  frames.Draw(engine, half);
  // The world, drawn at 160 x 90, is stretched over the whole frame: the box in the middle, the
  // clear colour at the corners.
  EXPECT_GT(At(half, kW / 2, kH / 2).r, 240);
  EXPECT_NEAR(At(half, kW - 2, kH - 2).b, 128, 3);
  // The label is drawn after the stretch at the frame's own size: pixel for pixel the same.
  int same = 0, differ = 0;
  for (int y = 5; y < 35; ++y) {
    for (int x = 5; x < 105; ++x) {
      Pixel a = At(full, x, y), b = At(half, x, y);
      (a.r == b.r && a.g == b.g && a.b == b.b ? same : differ)++;
    }
  }
  EXPECT_EQ(differ, 0) << same << " pixels of the label's rect match";
  // Along the box's edge the scaled world is visibly coarser.
  int edgeDiffers = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) edgeDiffers += At(full, x, y).r != At(half, x, y).r ? 1 : 0;
  }
  EXPECT_GT(edgeDiffers, 0);
}

}  // namespace
}  // namespace tw
