#include "platform/net/ImageDecoder.h"

#include <climits>
#include <cstring>

// Only the two formats the server sends are compiled in, which keeps the decoder surface small.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace tw {

namespace {

// The JPEG decoder (stb_image 2.27, as the system ships it) fills its Huffman tables without
// checking that a table's code counts add up to at most 256: a damaged DHT segment writes past
// them. Such a file is refused before it is decoded. Where the decoder finds its markers depends
// on how far its bit reader ran ahead and how it resynchronises after damaged entropy-coded data,
// so no walk over the segments can know which bytes it will take for a DHT. Every marker the
// decoder acts on follows a 0xFF byte, so every FF C4 pair in the file is read as a DHT segment
// would be: tables one after another while the segment's length lasts, bytes past the data read
// as zero, as the decoder reads them. A picture has a handful of tables; a file that keeps this
// walk busy for more than a few million table reads is refused as well.
bool HuffmanTablesFit(std::string_view bytes) {
  auto at = [&](size_t i) -> unsigned { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
  // The decoder takes a file for a JPEG when its first marker is SOI, fill bytes (0xFF) allowed before it.
  size_t start = 0;
  while (at(start) == 0xFF) ++start;
  if (start == 0 || at(start) != 0xD8) return true;  // not a JPEG
  constexpr unsigned kMaxCodes = 256;
  size_t budget = size_t{1} << 24;
  for (size_t i = start + 1; i + 1 < bytes.size(); ++i) {
    if (at(i) != 0xFF || at(i + 1) != 0xC4) continue;
    const size_t length = (at(i + 2) << 8) | at(i + 3);
    const size_t end = i + 2 + length;
    for (size_t table = i + 4; table < end;) {
      if (budget < 16) return false;
      budget -= 16;
      unsigned codes = 0;
      for (size_t k = 1; k <= 16; ++k) codes += at(table + k);
      if (codes > kMaxCodes) return false;
      table += 17 + codes;
    }
  }
  return true;
}

}  // namespace

bool ImageDecoder::Decode(std::string_view bytes, int maxDimension, ImageRgba& out, std::string& error) {
  if (bytes.empty()) {
    error = "empty image data";
    return false;
  }
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = "image data too large";
    return false;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  if (!HuffmanTablesFit(bytes)) {
    error = "image does not decode (its Huffman tables are damaged)";
    return false;
  }
  // The header is checked first so that a tiny file claiming a huge size never gets its pixels allocated.
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
    error = std::string("not a PNG or JPEG image (") + stbi_failure_reason() + ")";
    return false;
  }
  if (width <= 0 || height <= 0 || width > maxDimension || height > maxDimension) {
    error = "image is " + std::to_string(width) + "x" + std::to_string(height) + ", over the limit of " +
            std::to_string(maxDimension) + " pixels a side";
    return false;
  }
  stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
  if (pixels == nullptr) {
    error = std::string("image does not decode (") + stbi_failure_reason() + ")";
    return false;
  }
  const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  out.width = width;
  out.height = height;
  out.pixels.assign(pixels, pixels + size);
  stbi_image_free(pixels);
  return true;
}

}  // namespace tw
