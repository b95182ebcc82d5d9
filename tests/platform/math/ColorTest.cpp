/*
 * Tests for parsing colours from hex text or names, writing them back as hex, and component
 * arithmetic. Parsing returns an optional, empty for text it does not accept, and ToHex writes
 * eight upper-case digits including alpha. The round trip joins the two directions.
 */
#include <gtest/gtest.h>

#include "tests/platform/math/MathTestUtil.h"

namespace tw {
namespace {

TEST(ColorTest, FromHexAcceptsHexFormsAndNames) {
  struct Case {
    const char* text;
    Color expected;
  };
  const float h = 128.0f / 255.0f;
  // Short forms double each digit, so the 8 in "#f80" becomes 0x88, which is 136. Forms without
  // alpha get alpha 1, and names match in either case.
  const Case cases[] = {
      {"#FF8000", {1, h, 0, 1}},
      {"#ff800080", {1, h, 0, h}},
      {"#f80", {1, 136.0f / 255.0f, 0, 1}},
      {"#F808", {1, 136.0f / 255.0f, 0, 136.0f / 255.0f}},
      {"#00000000", {0, 0, 0, 0}},
      {"red", {1, 0, 0, 1}},
      {"GREY", {h, h, h, 1}},
      {"gray", {h, h, h, 1}},
      {"green", {0, h, 0, 1}},
      {"Yellow", {1, 1, 0, 1}},
      {"orange", {1, 165.0f / 255.0f, 0, 1}},
      {"purple", {h, 0, h, 1}},
      {"clear", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<Color> parsed = Color::FromHex(c.text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, c.expected);
  }
}

TEST(ColorTest, FromHexRejectsEverythingElse) {
  for (const char* text : {"", "#", "#12", "#12345", "#1234567", "#123456789", "#GG0000", "#12 456", "FF0000", "redd",
                           " red", "re", "#ff00zz"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Color::FromHex(text).has_value());
  }
  // A string_view cut from a longer buffer is read only up to its end.
  std::string_view cut = std::string_view("#ff0000ff-tail").substr(0, 7);
  // The cut holds "#ff0000" while the buffer goes on with "ff".
  EXPECT_EQ(Color::FromHex(cut), Color::red());
}

TEST(ColorTest, ToHexRoundsClampsAndRoundTrips) {
  EXPECT_EQ(Color::red().ToHex(), "#FF0000FF");
  EXPECT_EQ(Color::clear().ToHex(), "#00000000");
  // Components are clamped, then rounded: 1.5 gives FF, -1 gives 00, and 0.25 * 255 = 63.75 rounds
  // to 64, which is 40 in hex.
  EXPECT_EQ((Color{1.5f, -1, 0.25f, 1}).ToHex(), "#FF0040FF");
  EXPECT_EQ(Color::gray().ToHex(), "#808080FF");
  for (const char* hex : {"#12AB9F00", "#FFFFFFFF", "#0102FE7F"}) {
    std::optional<Color> c = Color::FromHex(hex);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->ToHex(), hex);
  }
}

TEST(ColorTest, ArithmeticAndLerp) {
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3.0f), Color::white());
  EXPECT_EQ(Color::red() * Color::yellow(), Color::red());
  EXPECT_EQ(Color::white() * 0.5f, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  // Addition does not clamp, so the two alphas of 1 sum to 2.
  EXPECT_EQ(Color::red() + Color::blue(), (Color{1, 0, 1, 2}));
  // The constant is not pure red plus green, unlike the name "Yellow" in FromHex, so one cannot
  // replace the other.
  EXPECT_NE(Color::yellow(), (Color{1, 1, 0, 1}));
}

}  // namespace
}  // namespace tw
