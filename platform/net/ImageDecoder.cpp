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
