// The shared UI atlas: entries packed apart with their borders, kept while they fit, moved when
// they grow and packed again when room runs out; and on a real context a UI of alternating panels,
// icons and labels in both fonts drawn in one call that looks as it does drawn texture by texture,
// glyphs baked after the first frame included. The GL cases are skipped where no context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/render/UiAtlas.h"
#include "platform/render/UiBatches.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Text.h"
#include "tests/support/OffscreenFrames.h"

namespace tw {
namespace {

bool Overlap(const UiAtlas::Slot& a, const UiAtlas::Slot& b, int pad) {
  return a.x - pad < b.x + b.width + pad && b.x - pad < a.x + a.width + pad && a.y - pad < b.y + b.height + pad &&
         b.y - pad < a.y + a.height + pad;
}

TEST(UiAtlasTest, EntriesLieApartWithTheirBordersInsideTheAtlasAndAreKeptWhileTheyFit) {
  UiAtlas atlas(256, 1);
  const int sizes[][2] = {{64, 64}, {100, 20}, {64, 64}, {30, 90}, {4, 4}, {128, 16}, {254, 10}, {1, 1}};
  std::vector<UiAtlas::Slot> slots;
  for (uint64_t k = 0; k < std::size(sizes); ++k) {
    auto slot = atlas.Place(k, sizes[k][0], sizes[k][1]);
    ASSERT_TRUE(slot) << k;
    EXPECT_GE(slot->width, sizes[k][0]);
    EXPECT_GE(slot->height, sizes[k][1]);
    EXPECT_GE(slot->x, 1);
    EXPECT_GE(slot->y, 1);
    EXPECT_LE(slot->x + slot->width + 1, 256) << k;
    EXPECT_LE(slot->y + slot->height + 1, 256) << k;
    slots.push_back(*slot);
  }
  for (size_t a = 0; a < slots.size(); ++a) {
    for (size_t b = a + 1; b < slots.size(); ++b) EXPECT_FALSE(Overlap(slots[a], slots[b], 1)) << a << " " << b;
  }
  EXPECT_EQ(atlas.generation(), 0u);

  // Asking again for the size held, or less, keeps the slot; more height moves it.
  auto same = atlas.Place(0, 64, 40);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->x, slots[0].x);
  EXPECT_EQ(same->y, slots[0].y);
  auto taller = atlas.Place(1, 100, 40);
  ASSERT_TRUE(taller);
  EXPECT_GE(taller->height, 40);
  EXPECT_FALSE(Overlap(*taller, slots[0], 1));

  // Too big for the atlas with its border: refused, and not there afterwards.
  EXPECT_FALSE(atlas.Place(9, 255, 8));
  EXPECT_FALSE(atlas.Place(10, 8, 0));
  EXPECT_FALSE(atlas.Find(9));
}

TEST(UiAtlasTest, WhenRoomRunsOutTheLiveEntriesArePackedAgainAndWhatStillDoesNotFitIsLeftOut) {
  UiAtlas atlas(130, 1);
  for (uint64_t k = 0; k < 4; ++k) ASSERT_TRUE(atlas.Place(k, 63, 63)) << k;  // four quarters, full
  EXPECT_FALSE(atlas.Place(4, 63, 63)) << "no room and nothing freed: no packing again";
  EXPECT_EQ(atlas.generation(), 0u);

  atlas.Remove(1);
  atlas.Remove(2);
  auto wide = atlas.Place(5, 128, 63);  // needs a whole row, which only packing again frees
  ASSERT_TRUE(wide);
  EXPECT_EQ(atlas.generation(), 1u);
  auto a = atlas.Find(0), b = atlas.Find(3);
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(Overlap(*a, *b, 1));
  EXPECT_FALSE(Overlap(*a, *wide, 1));
  EXPECT_FALSE(Overlap(*b, *wide, 1));
  EXPECT_EQ(atlas.entries(), 3u);
}

TEST(UiAtlasTest, TheBorderRepeatsTheEdgeTexels) {
  // 2 x 2 texels, one distinct value each; padded by 1 to 4 x 4.
  const uint8_t px[] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4};
  const std::vector<uint8_t> out = UiAtlas::Padded(px, 2, 2, 1);
  ASSERT_EQ(out.size(), 4u * 4u * 4u);
  const int expected[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(out[(y * 4 + x) * 4], expected[y][x]) << x << "," << y;
  }
  // Only the first row: the border under it repeats that row.
  const std::vector<uint8_t> top = UiAtlas::Padded(px, 2, 1, 1);
  ASSERT_EQ(top.size(), 4u * 3u * 4u);
  EXPECT_EQ(top[(2 * 4 + 3) * 4], 2);
  EXPECT_TRUE(UiAtlas::Padded(px, 2, 0, 1).empty());
}

// Merging with an atlas: a sprite, a font and flat panels between them become one draw with their
// uvs moved into each texture's place; uvs outside the place, a clip, or a texture not in the
// atlas keep their own draws.
TEST(UiAtlasTest, BatchesOfTexturesInTheAtlasJoinWithTheirUvsMovedIntoTheirPlaces) {
  auto sprite = std::make_shared<Texture2D>(8, 8);
  auto font = std::make_shared<Texture2D>(16, 16);
  auto outside = std::make_shared<Texture2D>(4, 4);  // not in the atlas
  UiBatches::Atlas atlas;
  atlas.white = {0.9f, 0.9f};
  atlas.place = [&](const Texture2D& t) -> std::optional<UiBatches::AtlasPlace> {
    if (&t == sprite.get()) return UiBatches::AtlasPlace{{0.5f, 0.0f}, {0.25f, 0.25f}, 1.0f};
    if (&t == font.get()) return UiBatches::AtlasPlace{{0.0f, 0.5f}, {0.5f, 0.5f}, 0.5f};  // top half copied
    return std::nullopt;
  };
  const Color c = Color::white();
  UIDrawList list;
  list.AddQuad({0, 0, 10, 10}, c, sprite);                          // panel
  list.AddQuad({1, 1, 5, 5}, c, font, {0.25f, 0.0f}, {0.5f, 0.5f});  // label in the copied rows
  list.AddQuad({0, 20, 10, 2}, c);                                   // flat divider
  list.AddQuad({0, 30, 10, 10}, c, sprite);                          // next panel
  list.AddQuad({1, 31, 5, 5}, c, font, {0.0f, 0.5f}, {0.5f, 1.0f});  // past the copied rows
  list.AddQuad({0, 40, 10, 10}, c, sprite);
  list.AddQuad({0, 50, 10, 10}, c, outside);
  list.PushClip({0, 0, 100, 100});
  list.AddQuad({0, 60, 10, 10}, c, sprite);
  list.PopClip();
  ASSERT_EQ(list.batches().size(), 8u);

  std::vector<UIVertex> vertices = list.vertices();
  auto none = [](const Texture2D&) { return std::optional<Vector2>(); };
  const auto draws = UiBatches::Merge(list, vertices, none, &atlas);
  ASSERT_EQ(draws.size(), 5u);
  EXPECT_TRUE(draws[0].atlas);
  EXPECT_EQ(draws[0].indexCount, 24u);  // panel, label, divider, next panel
  EXPECT_EQ(draws[1].texture, font);
  EXPECT_FALSE(draws[1].atlas);
  EXPECT_TRUE(draws[2].atlas);
  EXPECT_EQ(draws[3].texture, outside);
  EXPECT_EQ(draws[4].texture, sprite) << "a clipped batch stays as it was";
  EXPECT_TRUE(draws[4].clip);

  EXPECT_EQ(vertices[0].uv, (Vector2{0.5f, 0.0f}));
  EXPECT_EQ(vertices[2].uv, (Vector2{0.75f, 0.25f}));
  EXPECT_EQ(vertices[4].uv, (Vector2{0.125f, 0.5f}));
  EXPECT_EQ(vertices[6].uv, (Vector2{0.25f, 0.75f}));
  for (int v = 8; v < 12; ++v) EXPECT_EQ(vertices[v].uv, (Vector2{0.9f, 0.9f})) << v;
  for (int v = 16; v < 20; ++v) EXPECT_EQ(vertices[v].uv, list.vertices()[v].uv) << v;
  for (size_t v = 24; v < vertices.size(); ++v) EXPECT_EQ(vertices[v].uv, list.vertices()[v].uv) << v;
}

constexpr int kW = 480, kH = 320;

// Four rows, each a rounded panel, an icon and a label, the labels alternating regular and bold.
Json PanelsAndLabels() {
  Json rows = Json::array();
  const char* icons[] = {"star", "circle", "check", "fish"};
  for (int i = 0; i < 4; ++i) {
    auto rect = [&](double x, double w, double h) {
      return Json{{"type", "RectTransform"},
                  {"fields",
                   {{"anchorMin", {0, 1}},
                    {"anchorMax", {0, 1}},
                    {"pivot", {0, 1}},
                    {"anchoredPosition", {x, -10.0 - i * 75.0}},
                    {"sizeDelta", {w, h}}}}};
    };
    rows.push_back({{"name", "Panel" + std::to_string(i)},
                    {"components",
                     Json::array({rect(10, 460, 68), {{"type", "Image"},
                                                      {"fields", {{"sprite", "rounded"}, {"color", {0.2, 0.3, 0.6, 0.9}}}}}})}});
    rows.push_back({{"name", "Icon" + std::to_string(i)},
                    {"components", Json::array({rect(20, 48, 48), {{"type", "Image"},
                                                                   {"fields", {{"sprite", icons[i]}, {"color", {1, 0.9, 0.3, 1}}}}}})}});
    rows.push_back({{"name", "Label" + std::to_string(i)},
                    {"components", Json::array({rect(80, 380, 60), {{"type", "Text"},
                                                                    {"fields",
                                                                     {{"text", "Harbour row " + std::to_string(i)},
                                                                      {"fontSize", 30},
                                                                      {"fontStyle", i % 2},
                                                                      {"color", {1, 1, 1, 1}}}}}})}});
  }
  Json camera = {{"name", "Camera"},
                 {"components", Json::array({{{"type", "Camera"},
                                              {"fields", {{"clearFlags", 1}, {"backgroundColor", {0.1, 0.4, 0.2, 1}}}}}})}};
  Json canvas = {{"name", "Canvas"}, {"components", Json::array({{{"type", "Canvas"}}})}, {"children", rows}};
  return {{"objects", Json::array({camera, canvas})}};
}

struct Frame {
  ImageRgba image;
  FrameStats stats;
};

// The UI's frames, drawn by one renderer (atlas on or off); `between` changes the engine after
// each frame but the last. Empty when no context of that API can be made.
std::vector<Frame> DrawFrames(GlApi api, bool atlas, int count, const std::function<void(Engine&, int)>& between = {}) {
  std::vector<Frame> frames;
  test::OffscreenFrames gl(kW, kH, nullptr, api);
  if (!gl.ok()) return frames;
  gl.renderer().SetUiAtlas(atlas);
  Engine engine;
  EXPECT_TRUE(engine.scenes().LoadSceneFromJson("Panels", PanelsAndLabels()));
  for (int i = 0; i < count; ++i) {
    engine.Frame(1.0 / 60);
    Frame f;
    f.stats = gl.Draw(engine, f.image);
    frames.push_back(std::move(f));
    if (between && i + 1 < count) between(engine, i);
  }
  return frames;
}

// The largest channel difference, and how many channels are more than 2 apart.
std::pair<int, size_t> Compare(const ImageRgba& a, const ImageRgba& b) {
  int worst = 0;
  size_t off = 0;
  for (size_t i = 0; i < std::min(a.pixels.size(), b.pixels.size()); ++i) {
    const int d = std::abs(static_cast<int>(a.pixels[i]) - static_cast<int>(b.pixels[i]));
    worst = std::max(worst, d);
    off += d > 2 ? 1 : 0;
  }
  return {worst, off};
}

TEST(UiAtlasTest, PanelsIconsAndLabelsInBothFontsAreOneCallAndLookAsTheyDoWithoutTheAtlas) {
  for (GlApi api : {GlApi::Desktop, GlApi::Es}) {
    SCOPED_TRACE(api == GlApi::Es ? "OpenGL ES" : "desktop GL");
    const std::vector<Frame> on = DrawFrames(api, true, 2);
    if (on.empty()) {
      if (api == GlApi::Desktop) GTEST_SKIP() << "no offscreen GL context (EGL surfaceless) here";
      continue;  // no ES context on this machine: the desktop run stands alone
    }
    const std::vector<Frame> off = DrawFrames(api, false, 2);
    ASSERT_EQ(off.size(), 2u);
    // Panel, icon, label in turn, four times: the textures alternate twelve times over.
    EXPECT_GE(off[1].stats.uiDrawCalls, 8);
    EXPECT_EQ(on[1].stats.uiDrawCalls, 1);
    ASSERT_EQ(on[1].image.pixels.size(), off[1].image.pixels.size());
    const auto [worst, off2] = Compare(on[1].image, off[1].image);
    EXPECT_LE(worst, 4) << "the largest difference of one channel";
    EXPECT_LE(off2, on[1].image.pixels.size() / 1000) << "channels more than 2 apart";
    // And the UI is really there: the labels' white over the panels' blue.
    size_t white = 0;
    for (size_t i = 0; i + 3 < on[1].image.pixels.size(); i += 4) {
      const uint8_t* p = &on[1].image.pixels[i];
      white += p[0] > 230 && p[1] > 230 && p[2] > 230 ? 1 : 0;
    }
    EXPECT_GT(white, 200u);
  }
}

TEST(UiAtlasTest, GlyphsBakedAfterTheFirstFrameAreDrawnFromTheAtlasRight) {
  // New characters at new sizes: the glyph atlases gain rows after the first frame.
  auto retext = [](Engine& engine, int) {
    for (int i = 0; i < 4; ++i) {
      Text* text = engine.Find("Canvas/Label" + std::to_string(i))->GetComponent<Text>();
      ASSERT_NE(text, nullptr);
      text->text = "Quay #" + std::to_string(i) + " jzkq \xC3\x86\xC3\x98";
      text->fontSize = 41 + i * 3;
    }
  };
  const std::vector<Frame> on = DrawFrames(GlApi::Desktop, true, 2, retext);
  if (on.empty()) GTEST_SKIP() << "no offscreen GL context (EGL surfaceless) here";
  // The same state drawn first-hand without the atlas.
  const std::vector<Frame> off = DrawFrames(GlApi::Desktop, false, 2, retext);
  ASSERT_EQ(off.size(), 2u);
  EXPECT_EQ(on[1].stats.uiDrawCalls, 1);
  const auto [before, changed] = Compare(on[0].image, on[1].image);
  EXPECT_GT(changed, 1000u) << "the new text shows";
  const auto [worst, off2] = Compare(on[1].image, off[1].image);
  EXPECT_LE(worst, 4);
  EXPECT_LE(off2, on[1].image.pixels.size() / 1000);
}

}  // namespace
}  // namespace tw
