#pragma once
// A picture the UI and renderer can show: 8-bit RGBA pixels, rows top to bottom. Shared between
// components through std::shared_ptr; the GPU copy follows `version()` changes. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/net/ImageRgba.h"

namespace tw {

class Texture2D {
 public:
  Texture2D(int width, int height);
  explicit Texture2D(ImageRgba image);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Out-of-range coordinates are ignored on write and read as clear.
  void SetPixel(int x, int y, Color c);
  Color GetPixel(int x, int y) const;
  // Replaces the whole picture; a size mismatch with `pixels` is refused (false).
  bool SetPixels(int width, int height, std::vector<uint8_t> pixels);
  // Direct access for bulk edits in place (the glyph atlas); counts as a change.
  std::vector<uint8_t>& EditPixels() {
    ++version_;
    return pixels_;
  }
  // How many rows from the top hold anything that is drawn: a picture filled from the top down
  // (the glyph atlas) says how far it got, and the rows below are clear and never sampled. The
  // whole height unless set; replacing the picture resets it. Clamped to 0..height.
  int usedRows() const { return usedRows_ < 0 ? height_ : usedRows_; }
  void SetUsedRows(int rows);
  // Bumped by every change so GPU copies know to upload again.
  uint64_t version() const { return version_; }
  // Process-unique identity, stable for the texture's life (keys GPU copies).
  uint64_t id() const { return id_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  int usedRows_ = -1;  // negative: all of them
  uint64_t version_ = 1;
  uint64_t id_ = 0;
};

}  // namespace tw
