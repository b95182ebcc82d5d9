#include "platform/net/ImageDecoder.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/net/TestImages.h"

namespace tw {
namespace {

TEST(ImageDecoder, DecodesPngExactlyAndJpegToRgba) {
  const auto pixels = test::PatternPixels(5, 3);
  ImageRgba png;
  std::string error;
  ASSERT_TRUE(ImageDecoder::Decode(test::EncodePng(5, 3, pixels), 64, png, error)) << error;
  EXPECT_EQ(png.width, 5);
  EXPECT_EQ(png.height, 3);
  EXPECT_EQ(png.pixels, pixels);

  ImageRgba jpeg;
  ASSERT_TRUE(ImageDecoder::Decode(test::EncodeJpeg(8, 4, test::PatternPixels(8, 4)), 64, jpeg, error)) << error;
  EXPECT_EQ(jpeg.width, 8);
  EXPECT_EQ(jpeg.height, 4);
  EXPECT_EQ(jpeg.pixels.size(), 8u * 4u * 4u);
}

TEST(ImageDecoder, RejectsDataThatIsNotAnAcceptablePicture) {
  const std::string png = test::EncodePng(40, 2, test::PatternPixels(40, 2));
  const std::string jpeg = test::EncodeJpeg(8, 8, test::PatternPixels(8, 8));
  // A Huffman table segment claiming 16 x 255 codes ahead of a good picture's own segments.
  const std::string overfullTable =
      jpeg.substr(0, 2) + std::string("\xFF\xC4\x00\x13\x00", 5) + std::string(16, '\xFF') + jpeg.substr(2);
  const std::string inner = std::string("\xFF\xC4\x00\x13\x00", 5) + std::string(16, '\xFF');
  const std::string hiddenTable = jpeg.substr(0, 2) + std::string("\xFF\xC4\x00", 3) +
                                  static_cast<char>(2 + 17 + inner.size()) + std::string(16, '\0') +
                                  static_cast<char>(inner.size()) + inner + jpeg.substr(2);
  // Table after valid table, each with a DHT marker among its values whose tables run on for 64 KB.
  std::string tableRun = jpeg.substr(0, 2);
  for (int i = 0; i < 20000; ++i) tableRun += std::string(16, '\0') + "\x04\xFF\xC4\xFF" + std::string(1, '\0');
  const struct {
    const char* name;
    std::string bytes;
    int maxDimension;
    const char* reason = "";  // what the error names
  } cases[] = {
      {"empty", "", 64},
      {"text", R"({"BundleId":"com.x"})", 64},
      {"truncated PNG", png.substr(0, png.size() / 2), 64},
      {"PNG header only", png.substr(0, 33), 64},
      {"wider than the limit", png, 32},
      {"BMP is not served", test::EncodeBmp(4, 4, test::PatternPixels(4, 4)), 64},
      {"JPEG Huffman table over 256 codes", overfullTable, 64, "Huffman"},
      // The decoder skips fill bytes before the start marker.
      {"JPEG Huffman table over 256 codes, fill byte first", "\xFF" + overfullTable, 64, "Huffman"},
      // Whether the decoder reads a table hidden in another's values depends on where it resynchronises.
      {"JPEG Huffman table over 256 codes inside another table", hiddenTable, 64, "Huffman"},
      {"JPEG whose tables keep the check busy", tableRun + jpeg.substr(2), 64, "Huffman"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageRgba image;
    image.width = 7;
    std::string error;
    EXPECT_FALSE(ImageDecoder::Decode(c.bytes, c.maxDimension, image, error));
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(image.width, 7);  // untouched
    EXPECT_TRUE(image.pixels.empty());
  }
}

}  // namespace
}  // namespace tw
