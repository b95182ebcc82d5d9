#include "platform/net/PngEncoder.h"

#include <climits>

// Static: the tests compile their own copy of the writer for their fixtures.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace tw {

namespace {
void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// The pictures drawn here are flat colours that pack well at any level; the lowest keeps a large
// creative from taking a noticeable time. Set once, before any thread encodes.
[[maybe_unused]] const bool kFastCompression = (stbi_write_png_compression_level = 1, true);
}  // namespace

std::string PngEncoder::Encode(const ImageRgba& image) {
  if (image.width <= 0 || image.height <= 0 || image.width > INT_MAX / 4) return {};
  if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) return {};
  std::string out;
  if (!stbi_write_png_to_func(&AppendBytes, &out, image.width, image.height, 4, image.pixels.data(), image.width * 4))
    return {};
  return out;
}

}  // namespace tw
