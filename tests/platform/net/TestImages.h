#pragma once
// Encodes small pictures in memory for the network tests (PNG, JPEG, BMP via stb_image_write).

#include <cstdint>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace tw::test {

inline void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// RGBA pixels of a width x height picture whose every byte is derived from its position.
inline std::vector<uint8_t> PatternPixels(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 37 + i / 4 * 11) & 0xff);
  return pixels;
}

// RGBA noise that PNG cannot compress, so the file is about width * height * 4 bytes.
inline std::vector<uint8_t> NoisePixels(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  uint32_t state = 12345;
  for (auto& p : pixels) {
    state = state * 1664525u + 1013904223u;
    p = static_cast<uint8_t>(state >> 24);
  }
  return pixels;
}

inline std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
  std::string out;
  stbi_write_png_to_func(&AppendBytes, &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

inline std::string EncodeJpeg(int width, int height, const std::vector<uint8_t>& rgba) {
  std::string out;
  stbi_write_jpg_to_func(&AppendBytes, &out, width, height, 4, rgba.data(), 90);
  return out;
}

inline std::string EncodeBmp(int width, int height, const std::vector<uint8_t>& rgba) {
  std::string out;
  stbi_write_bmp_to_func(&AppendBytes, &out, width, height, 4, rgba.data());
  return out;
}

}  // namespace tw::test
