/*
 * Stores the pixels and bumps a version on each pixel change, so holders of copies can tell when
 * theirs is stale.
 */
#include "platform/ui/Texture2D.h"

#include <algorithm>
#include <atomic>

#include "platform/math/Mathf.h"

namespace tw {

namespace {
// Ids start at 1 and come from one atomic counter, so two textures never share one.
uint64_t NextTextureId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
// Adding 0.5 rounds to nearest: 0.5 becomes 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

// Negative sizes become 0. The buffer size uses width_ and height_, which must stay declared
// before pixels_.
Texture2D::Texture2D(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0),
      id_(NextTextureId()) {}

// Pixels that do not match the stated size leave an empty 0 x 0 picture.
Texture2D::Texture2D(ImageRgba image) : id_(NextTextureId()) {
  if (!SetPixels(image.width, image.height, std::move(image.pixels))) {
    width_ = height_ = 0;
  }
}

void Texture2D::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
  ++version_;
}

Color Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Texture2D::SetPixels(int width, int height, std::vector<uint8_t> pixels) {
  // Checked before anything changes, so a refusal keeps the old picture and version.
  if (width < 0 || height < 0 || pixels.size() != static_cast<size_t>(width) * height * 4) return false;
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  usedRows_ = -1;
  ++version_;
  return true;
}

// Clamped to the current height, so call it after SetPixels, which resets it. It does not bump
// version_.
void Texture2D::SetUsedRows(int rows) { usedRows_ = std::clamp(rows, 0, height_); }

}  // namespace tw
