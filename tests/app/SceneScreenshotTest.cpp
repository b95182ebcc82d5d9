// Renders the shipped scenes offscreen and checks what the player would see: the frame is not
// blank, and each visible text and button draws inside its own rectangle.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "platform/render/Screenshot.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tw {
namespace {

// Layout and rendering use this same size, so rectangles from ScreenRect can index the image
// pixels directly.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Parses without exceptions: a missing or malformed build.json gives a discarded value, which is
// not an object, so the list comes back empty instead of throwing.
std::vector<std::string> BuildList() {
  std::ifstream in(std::filesystem::path(TIDEWATER_CONTENT_DIR) / "build.json");
  Json doc = Json::parse(in, nullptr, false);
  std::vector<std::string> names;
  if (doc.is_object() && doc["scenes"].is_array()) {
    for (const Json& n : doc["scenes"]) names.push_back(n.get<std::string>());
  }
  return names;
}

// How many distinct colours (coarsely quantised) a region holds.
int ColoursIn(const ImageRgba& image, Rect r) {
  std::set<int> colours;
  // Clamped to the image, so a rectangle lying wholly outside it yields no samples and a count of
  // 0.
  int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
  int x1 = std::min(image.width, static_cast<int>(r.x + r.width)),
      y1 = std::min(image.height, static_cast<int>(r.y + r.height));
  // Every second row and column is read, a quarter of the pixels, which is plenty for telling
  // drawn from flat.
  for (int y = y0; y < y1; y += 2) {
    for (int x = x0; x < x1; x += 2) {
      const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
      // The top four bits of each channel form a 12-bit key, so (255, 128, 16) becomes 0xF81 and
      // tiny shading differences fall together. Alpha is ignored.
      colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
    }
  }
  return static_cast<int>(colours.size());
}

class SceneScreenshotTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SceneScreenshotTest, FrameShowsItsTextsAndButtons) {
  if (!OffscreenRenderingAvailable()) GTEST_SKIP() << "no offscreen GL here";
  EngineOptions options;
  options.contentDir = TIDEWATER_CONTENT_DIR;
  Engine engine(std::move(options));
  engine.settings().LoadFile(engine.contentDir() / "settings.json");
  engine.scenes().SetBuildList(BuildList());
  ASSERT_TRUE(engine.scenes().LoadSceneNow(GetParam()));
  // 90 frames at 1/60 s are 1.5 s of game time.
  for (int i = 0; i < 90; ++i) engine.Frame(1.0 / 60);  // past intro animations
  ImageRgba image;
  ASSERT_TRUE(RenderToImage(engine, kWidth, kHeight, image));
  EXPECT_GT(ColoursIn(image, Rect{0, 0, kWidth, kHeight}), 3) << "blank frame";

  int checked = 0;
  for (Text* text : engine.FindObjectsOfType<Text>()) {
    auto* rect = text->GetComponent<RectTransform>();
    if (!rect || text->text.empty() || text->color.a < 0.5f) continue;
    Rect r = rect->ScreenRect(kWidth, kHeight);
    // Texts partly off the frame would be judged on a cut-off area, and under 8 pixels wide there
    // are at most four samples a row.
    if (r.x < 0 || r.y < 0 || r.x + r.width > kWidth || r.y + r.height > kHeight || r.width < 8) continue;
    // A drawn text needs its own colour and one behind it; a flat area counts as 1 and fails.
    EXPECT_GE(ColoursIn(image, r), 2) << "text '" << text->text << "' of " << text->gameObject().Path()
                                      << " draws nothing";
    ++checked;
  }
  for (Button* button : engine.FindObjectsOfType<Button>()) {
    auto* rect = button->GetComponent<RectTransform>();
    if (!rect) continue;
    Rect r = rect->ScreenRect(kWidth, kHeight);
    if (r.x < 0 || r.y < 0 || r.x + r.width > kWidth || r.y + r.height > kHeight) continue;
    EXPECT_GE(ColoursIn(image, r), 2) << "button " << button->gameObject().Path() << " draws nothing";
    ++checked;
  }
  // Without this, a scene where both loops skipped everything would pass.
  EXPECT_GT(checked, 0) << "no visible text or button in " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, SceneScreenshotTest,
                         ::testing::Values("MainMenu", "VehicleSelect", "GamePlay"));

}  // namespace
}  // namespace tw
