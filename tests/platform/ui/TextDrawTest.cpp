// Rich-text parsing, text layout into rects, and the painter's draw order.
#include <gtest/gtest.h>

#include "platform/runtime/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIPainter.h"

namespace tw {
namespace {

// Parse turns markup into runs of text that share a style. The test joins the runs to compare the
// visible text and counts them to see where the style changed.
TEST(RichTextTest, TagsSplitRunsAndBrokenTagsStayText) {
  struct Case {
    const char* input;
    std::string plain;
    size_t runs;
  };
  // Nested tags with no text between them add no empty run, so the second case gives "Bold", " and
  // " and "both". An unreadable colour leaves its opening tag in the text, while the closing tag
  // is still removed. Size and italic tags vanish without starting a new run, and an unclosed bold
  // lasts to the end of the string.
  const Case cases[] = {
      {"Score <color=#FF0000>12</color> pts", "Score 12 pts", 3},
      {"<b>Bold</b> and <color=yellow><b>both</b></color>", "Bold and both", 3},
      {"a < b and <color=#ZZZ>x</color>", "a < b and <color=#ZZZ>x", 1},
      {"<size=30>big</size><i>it</i>", "bigit", 1},
      {"unclosed <b>bold", "unclosed bold", 2},
  };
  for (const Case& c : cases) {
    auto runs = RichText::Parse(c.input, true);
    std::string plain;
    for (const auto& r : runs) plain += r.text;
    EXPECT_EQ(plain, c.plain) << c.input;
    EXPECT_EQ(runs.size(), c.runs) << c.input;
  }
  auto runs = RichText::Parse("Score <color=#FF0000>12</color> pts", true);
  ASSERT_TRUE(runs[1].color.has_value());
  EXPECT_FLOAT_EQ(runs[1].color->r, 1.0f);
  EXPECT_FALSE(runs[2].color.has_value());
  // With the second argument false the tags are not interpreted and come back as plain text.
  EXPECT_EQ(RichText::Parse("<b>x</b>", false)[0].text, "<b>x</b>");
}

TEST(TextLayoutTest, GlyphsStayInsideTheRectWrapAndAlign) {
  if (!Font::Get(false)) GTEST_SKIP() << "DejaVu Sans is not installed";
  Rect box{100, 50, 200, 300};
  TextStyle style;
  style.pixelSize = 24;
  UIDrawList list;
  Rect one = TextLayout::Draw(list, "Hello", box, style);
  // Each of the five glyphs is a quad of two triangles, hence six indices per letter.
  EXPECT_EQ(list.indices().size(), 5u * 6u);
  EXPECT_GE(one.x, box.x);
  EXPECT_LE(one.yMax(), box.y + 40);

  Rect wrapped = TextLayout::Measure("the quick brown fox jumps over the lazy dog", box, style);
  EXPECT_LE(wrapped.xMax(), box.xMax() + 1);
  EXPECT_GT(wrapped.height, 3 * 24.0f);  // several lines

  style.alignment = TextAnchor::LowerRight;
  Rect corner = TextLayout::Measure("Hi", box, style);
  // The box ends at x = 300 and y = 350, with y growing downwards, so one lower-right line must
  // start below y = 310.
  EXPECT_NEAR(corner.xMax(), box.xMax(), 3.0f);
  EXPECT_GT(corner.y, box.yMax() - 40);
  EXPECT_LE(corner.yMax(), box.yMax());
}

TEST(UIPainterTest, DrawsCanvasesBySortOrderAndChildrenAfterParents) {
  Engine engine;
  auto addImage = [&](const char* name, GameObject* parent, Color color) {
    GameObject* g = engine.CreateGameObject(name);
    if (parent) g->transform().SetParent(&parent->transform(), false);
    g->AddComponent<RectTransform>()->sizeDelta = {10, 10};
    g->AddComponent<Image>()->color = color;
    return g;
  };
  // Top and its images are created before Bottom, so creation order would paint red, green, blue.
  // Only sorting by sortingOrder puts blue first.
  GameObject* top = engine.CreateGameObject("Top");
  top->AddComponent<Canvas>()->sortingOrder = 10;
  GameObject* bottom = engine.CreateGameObject("Bottom");
  bottom->AddComponent<Canvas>();
  GameObject* parent = addImage("A", top, Color::red());
  addImage("B", parent, Color::green());
  addImage("C", bottom, Color::blue());
  GameObject* hidden = addImage("D", bottom, Color::white());
  hidden->SetActive(false);

  UIDrawList list;
  UIPainter::Paint(engine, 1280, 720, list);
  std::vector<Color> order;
  // An image is one quad of four vertices, so every fourth vertex gives one colour per image.
  // Three entries also show that the inactive D was left out.
  for (size_t i = 0; i < list.vertices().size(); i += 4) order.push_back(list.vertices()[i].color);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], Color::blue());
  EXPECT_EQ(order[1], Color::red());
  EXPECT_EQ(order[2], Color::green());
}

}  // namespace
}  // namespace tw
