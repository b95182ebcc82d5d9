// The window shell: the F1 overlay's lines and draw list, and a short real-time run in a window.
// The window test is skipped where no display exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/window/DebugOverlay.h"
#include "platform/window/WindowDriver.h"

namespace tw {
namespace {

Json TinyScene() {
  return Json::parse(R"({"objects": [
    {"name": "Camera", "position": [0, 0, -5], "components": [
      {"type": "Camera", "fields": {"clearFlags": 1, "backgroundColor": [0, 0, 0.5, 1], "depth": 1}}]},
    {"name": "Away", "position": [0, 0, -5], "rotation": [0, 180, 0], "components": [
      {"type": "Camera", "fields": {"clearFlags": 1, "backgroundColor": [0, 1, 0, 1], "depth": 0}}]},
    {"name": "Box", "components": [
      {"type": "MeshRenderer", "fields": {"model": "cube", "color": [1, 0, 0, 1], "unlit": true, "receiveFog": false}}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Label", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                             "anchoredPosition": [20, -20], "sizeDelta": [400, 120]}},
        {"type": "Text", "fields": {"text": "<b>HELLO</b>", "fontSize": 80, "color": [1, 1, 0, 1]}}]}]}
  ]})");
}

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

}  // namespace
}  // namespace tw
