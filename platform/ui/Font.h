#pragma once
// A TrueType face (DejaVu Sans regular or bold) rasterised on demand into a shared glyph atlas.
// Glyphs are baked at whole pixel sizes; measurements are in screen pixels. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/Texture2D.h"

namespace tw {

struct GlyphInfo {
  float advance = 0.0f;  // pixels to the next pen position
  float offsetX = 0.0f;  // bitmap left relative to the pen
  float offsetY = 0.0f;  // bitmap top relative to the baseline (negative is above)
  float width = 0.0f;    // bitmap size, pixels
  float height = 0.0f;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates
};

class Font {
 public:
  // The process-wide regular or bold face; nullptr (logged once) when the font file is missing.
  static Font* Get(bool bold);
  // Loads a face from a file; nullptr (logged) when unreadable.
  static std::unique_ptr<Font> Load(const std::string& path);
  ~Font();

  // The glyph for a code point at a pixel size (clamped to 4..256), baked on first use.
  const GlyphInfo& Glyph(uint32_t codepoint, int pixelSize);
  float Ascent(int pixelSize) const;
  float LineHeight(int pixelSize) const;
  float Kerning(uint32_t a, uint32_t b, int pixelSize) const;
  // Width of a line of plain text, pixels.
  float MeasureWidth(const std::string& utf8, int pixelSize);
  // The atlas all glyphs live in (alpha in every channel's A, white RGB).
  const std::shared_ptr<Texture2D>& atlas() const { return atlas_; }

 private:
  Font() = default;
  bool Init(std::vector<uint8_t> data);
  void GrowAtlas();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::shared_ptr<Texture2D> atlas_;
  std::unordered_map<uint64_t, GlyphInfo> glyphs_;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
};

// Decodes one code point from `text` at `index` and advances it; bad bytes read as U+FFFD.
uint32_t NextCodepoint(const std::string& text, size_t& index);

}  // namespace tw
