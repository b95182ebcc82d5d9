#pragma once
// A decoded picture: 8-bit RGBA, rows top to bottom, no padding between rows.

#include <cstdint>
#include <vector>

namespace tw {

struct ImageRgba {
  int width = 0;                // pixels
  int height = 0;               // pixels
  std::vector<uint8_t> pixels;  // width * height * 4 bytes, R G B A per pixel
};

}  // namespace tw
