#pragma once
// Encodes RGBA pictures as PNG bytes, for the pictures the development server draws. Stateless;
// safe on any thread.

#include <string>

#include "platform/net/ImageRgba.h"

namespace tw {

class PngEncoder {
 public:
  // The PNG file of `image`; empty when the picture is empty or its pixels do not match its size.
  static std::string Encode(const ImageRgba& image);
};

}  // namespace tw
