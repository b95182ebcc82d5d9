#pragma once
// Decodes PNG and JPEG bytes (as downloaded) into RGBA. Stateless; safe on any thread.

#include <string>
#include <string_view>

#include "platform/net/ImageRgba.h"

namespace tw {

class ImageDecoder {
 public:
  // Decodes `bytes` into `out`. Fails (false, `error` set, `out` untouched) for data that is not a
  // PNG or JPEG, is damaged, or whose width or height exceeds `maxDimension` pixels.
  static bool Decode(std::string_view bytes, int maxDimension, ImageRgba& out, std::string& error);
};

}  // namespace tw
