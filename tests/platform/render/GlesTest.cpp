// The phones' path run for real: the same scene drawn on an OpenGL ES 3.0 context (EGL with the
// ES API on Mesa, no window) and on the desktop core profile gives the same picture. Skipped, with
// the reason, where this machine's EGL has no ES context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/runtime/Engine.h"
#include "tests/support/OffscreenFrames.h"

namespace tw {
namespace {

constexpr int kW = 320, kH = 180;

// Sky, lit models (merged and instanced), a sea, see-through glass and a label.
Json Harbour() {
  Json objects = Json::parse(R"([
    {"name": "Camera", "position": [0, 6, -18], "rotation": [14, 0, 0], "components": [
      {"type": "Camera", "fields": {"fieldOfView": 55}}, {"type": "Skybox", "fields": {"preset": "evening"}}]},
    {"name": "Water", "scale": [6, 1, 6], "components": [
      {"type": "MeshFilter", "fields": {"primitive": "plane"}},
      {"type": "MeshRenderer", "fields": {"color": "#1C6E8C", "water": true}}]},
    {"name": "Pier", "position": [-6, 0, 2], "components": [{"type": "MeshRenderer", "fields": {"model": "pier"}}]},
    {"name": "Glass", "position": [3, 1, -6], "components": [
      {"type": "MeshRenderer", "fields": {"model": "cube", "color": [0.6, 0.9, 1.0, 0.5]}}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Label", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                             "anchoredPosition": [20, -20], "sizeDelta": [500, 120]}},
        {"type": "Text", "fields": {"text": "<b>HARBOUR</b>", "fontSize": 80, "color": [1, 1, 0, 1]}}]}]}
  ])");
  for (int i = 0; i < 80; ++i) {
    objects.push_back({{"name", "Buoy"},
                       {"position", {(i % 10) * 2.5 - 11.0, 0.0, (i / 10) * 3.0}},
                       {"components", Json::array({{{"type", "MeshRenderer"}, {"fields", {{"model", "buoy"}}}}})}});
  }
  return {{"objects", objects}};
}

ImageRgba Draw(GlApi api, std::string& description, std::string& why) {
  ImageRgba image;
  test::OffscreenFrames frames(kW, kH, &why, api);
  if (!frames.ok()) return image;
  description = frames.renderer().description();
  Engine engine;
  EXPECT_TRUE(engine.scenes().LoadSceneFromJson("Harbour", Harbour()));
  engine.Frame(1.0 / 60);
  frames.Draw(engine, image);
  return image;
}

TEST(GlesTest, TheSameSceneOnAnEsContextMatchesTheDesktopProfile) {
  std::string esDescription, esWhy;
  const ImageRgba es = Draw(GlApi::Es, esDescription, esWhy);
  if (es.pixels.empty()) GTEST_SKIP() << "this machine's EGL makes no OpenGL ES 3.0 context: " << esWhy;
  std::string desktopDescription, desktopWhy;
  const ImageRgba desktop = Draw(GlApi::Desktop, desktopDescription, desktopWhy);
  ASSERT_FALSE(desktop.pixels.empty()) << desktopWhy;

  EXPECT_EQ(esDescription.rfind("OpenGL ES 3", 0), 0u) << esDescription;
  EXPECT_EQ(desktopDescription.find("OpenGL ES"), std::string::npos) << desktopDescription;

  ASSERT_EQ(es.pixels.size(), desktop.pixels.size());
  int worst = 0;
  size_t off = 0;
  for (size_t i = 0; i < es.pixels.size(); ++i) {
    const int d = std::abs(static_cast<int>(es.pixels[i]) - static_cast<int>(desktop.pixels[i]));
    worst = std::max(worst, d);
    off += d > 2 ? 1 : 0;
  }
  EXPECT_LE(worst, 16) << "the largest difference of one channel";
  EXPECT_LE(off, es.pixels.size() / 200) << "channels more than 2 apart";
}

}  // namespace
}  // namespace tw
