#include "platform/net/ImageDecoder.h"

#include <algorithm>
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
// them. Such a file is refused before it is decoded. Segments are walked as the decoder reads them:
// by their length, tables one after another while the segment's length lasts (their bytes read
// past the data as zero), markers inside entropy-coded data found by scanning.
bool HuffmanTablesFit(std::string_view bytes) {
  auto at = [&](size_t i) -> unsigned { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
  if (at(0) != 0xFF || at(1) != 0xD8) return true;  // not a JPEG
  constexpr unsigned kMaxCodes = 256;
  size_t i = 2;
  while (i + 1 < bytes.size()) {
    if (at(i) != 0xFF) {
      ++i;
      continue;
    }
    const unsigned marker = at(i + 1);
    // Fill bytes, stuffed zeros, restart markers, SOI / EOI and TEM stand alone.
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
      i += 2;
      continue;
    }
    const size_t length = (at(i + 2) << 8) | at(i + 3);
    const size_t end = i + 2 + length;
    if (marker == 0xC4) {
      for (size_t table = i + 4; table < end;) {
        unsigned codes = 0;
        for (size_t k = 1; k <= 16; ++k) codes += at(table + k);
        if (codes > kMaxCodes) return false;
        table += 17 + codes;
      }
    }
    i = std::max(end, i + 2);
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
    error = "image does not decode (a Huffman table holds more than 256 codes)";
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
