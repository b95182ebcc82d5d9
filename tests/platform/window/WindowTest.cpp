// The window shell: the F1 overlay's lines and draw list, and a short real-time run in a window.
// The window test is skipped where no display exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/device/DeviceState.h"
#include "platform/device/Screen.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/window/DebugOverlay.h"
#include "platform/window/WindowDriver.h"
#include "tests/support/RenderScene.h"

namespace tw {
namespace {

using test::TinyScene;

TEST(DebugOverlayTest, ListsSceneObjectsUnderThePointerWithComponentsAndAddedSections) {
  Engine engine;
  ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Tiny", TinyScene()));
  EventSystem::Of(engine).PointerMove({100, 60});  // inside the label at 1280 x 720: x 20..420, y 20..140
  DebugOverlay& overlay = DebugOverlay::Of(engine);
  overlay.AddSection("Fishing", [] { return std::vector<std::string>{"bites: 3"}; });
  auto lines = overlay.Lines(FrameStats{}, 16.0);
  auto has = [&](const std::string& s) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(s) != std::string::npos; });
  };
  EXPECT_TRUE(has("Scene: Tiny"));
  EXPECT_TRUE(has("Canvas/Label [RectTransform, Text]"));
  EXPECT_TRUE(has("bites: 3"));
  UIDrawList list;
  overlay.Build(list, 1280, 720, FrameStats{}, 16.0);
  EXPECT_TRUE(list.empty());  // hidden until F1
  overlay.Toggle();
  overlay.Build(list, 1280, 720, FrameStats{}, 16.0);
  EXPECT_FALSE(list.empty());

  // No text runs past the panel, however long a line is (the panel is the first quad drawn).
  overlay.AddSection("Long", [] { return std::vector<std::string>{std::string(60, 'W')}; });
  overlay.Build(list, 1280, 720, FrameStats{}, 16.0);
  const auto& v = list.vertices();
  ASSERT_GT(v.size(), 4u);
  const float panelRight = v[1].position.x;
  for (size_t i = 4; i < v.size(); ++i) EXPECT_LE(v[i].position.x, panelRight + 0.5f) << "vertex " << i;
}

TEST(WindowDriverTest, RunsFramesInAWindowUntilTheTimeLimit) {
  if (!WindowAvailable()) GTEST_SKIP() << "no display (run under xvfb-run to include this)";
  Engine engine;
  ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Tiny", TinyScene()));
  WindowOptions options;
  options.width = 320;
  options.height = 180;
  options.audio = false;
  options.maxSeconds = 0.5;
  EXPECT_EQ(RunWindowed(engine, options), 0);
  EXPECT_GE(engine.time().frameCount, 1);  // how many fit in 0.5 s depends on the machine
}

TEST(WindowDriverTest, AResolutionRequestScalesTheWorldNotTheWindowAndTheFrameRateIsCappedByTheDisplay) {
  if (!WindowAvailable()) GTEST_SKIP() << "no display (run under xvfb-run to include this)";
  Engine engine;
  ASSERT_TRUE(engine.scenes().LoadSceneFromJson("Tiny", TinyScene()));
  Application::SetTargetFrameRate(300);   // what gameplay asks for
  Screen::SetResolution(160, 90, false);  // what a 2 GB device profile asks for: half the size
  WindowOptions options;
  options.width = 320;
  options.height = 180;
  options.audio = false;
  options.maxSeconds = 1.0;
  EXPECT_EQ(RunWindowed(engine, options), 0);
  // The window and the layout keep the player's size; the world is drawn at half of it.
  EXPECT_EQ(ScreenMetrics::Of(engine).width(), 320);
  EXPECT_EQ(ScreenMetrics::Of(engine).height(), 180);
  EXPECT_FLOAT_EQ(DeviceState::Of(engine).resolutionScale, 0.5f);
  // With vsync on the display's rate (60 Hz here, at most 75 on any display a test runs on) caps
  // the 300 asked for: the frames are slept off, not spun.
  EXPECT_LE(engine.time().frameCount, 80);
}

}  // namespace
}  // namespace tw
