/*
 * Loads a TrueType face with stb_truetype and bakes its glyphs into one square atlas as they are
 * first asked for. Glyph looks in the cache, and on a miss rasterises at the pen, which fills the
 * atlas in rows from left to right and top to bottom. When the rows run out, GrowAtlas doubles the
 * atlas and rescales the stored coordinates. Init has to succeed before the measuring and baking
 * methods are used, since they read the face it sets up.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "platform/log/Log.h"

namespace tw {

namespace {
// The side doubles from 1024 to 2048 to 4096, which at four bytes a pixel is 4 MB up to 64 MB.
constexpr int kInitialAtlas = 1024;
constexpr int kMaxAtlas = 4096;
constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

// Holds the stb_truetype state out of the header. `info` points into `data`, so the bytes must
// stay in place as long as the face is used. The metrics are in font units until multiplied by
// ScaleFor.
struct Font::Impl {
  std::vector<uint8_t> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
  float ScaleFor(int pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize)); }
};

uint32_t NextCodepoint(const std::string& text, size_t& index) {
  if (index >= text.size()) return 0;
  auto c = static_cast<uint8_t>(text[index]);
  if (c < 0x80) {
    ++index;
    return c;
  }
  // The lead byte's high bits give the number of continuation bytes. For E2 82 AC that is 2: the
  // lead leaves 0x2, the next byte makes it 0x82 and the last 0x20AC, the euro sign.
  int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  // A stray continuation byte or a sequence cut off by the end of the text uses up one byte, so a
  // caller's loop still advances.
  if (extra < 0 || index + extra >= text.size()) {
    ++index;
    return 0xFFFD;
  }
  uint32_t cp = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  for (int i = 1; i <= extra; ++i) {
    auto b = static_cast<uint8_t>(text[index + i]);
    if ((b & 0xC0) != 0x80) {
      // Stops at the offending byte without consuming it, as it may start the next character.
      index += i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  index += extra + 1;
  return cp;
}

// Defined here because destroying impl_ needs the complete Impl.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Font: cannot open " + path);
    return nullptr;
  }
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::unique_ptr<Font> font(new Font());
  if (!font->Init(std::move(data))) {
    Log::Error("Font: " + path + " is not a usable TrueType file");
    return nullptr;
  }
  return font;
}

Font* Font::Get(bool bold) {
  // Faces are shared by every engine of the process; they are immutable apart from the atlas,
  // which only the main thread touches.
  static std::unique_ptr<Font> regular, boldFace;
  // Remembers the attempt rather than the result, so a missing file is opened and logged once, not
  // on every call.
  static bool triedRegular = false, triedBold = false;
  if (bold) {
    if (!triedBold) {
      triedBold = true;
      boldFace = Load(kBoldPath);
    }
    // Without a bold file, bold text falls through to the regular face.
    if (boldFace) return boldFace.get();
  }
  if (!triedRegular) {
    triedRegular = true;
    regular = Load(kRegularPath);
  }
  return regular.get();
}

bool Font::Init(std::vector<uint8_t> data) {
  impl_ = std::make_unique<Impl>();
  impl_->data = std::move(data);
  if (impl_->data.size() < 12) return false;
  int offset = stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) return false;
  stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
  atlas_ = std::make_shared<Texture2D>(kInitialAtlas, kInitialAtlas);
  std::vector<uint8_t> px(static_cast<size_t>(kInitialAtlas) * kInitialAtlas * 4, 0);
  // White with zero alpha: Glyph later writes coverage into alpha alone, so the colour comes
  // entirely from the vertices.
  for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
  atlas_->SetPixels(kInitialAtlas, kInitialAtlas, std::move(px));
  atlas_->SetUsedRows(penY_);
  return true;
}

float Font::Ascent(int pixelSize) const { return impl_->ascent * impl_->ScaleFor(pixelSize); }

float Font::LineHeight(int pixelSize) const {
  // The descent is normally negative, so subtracting it adds: 1900 - (-480) + 0 gives 2380 font
  // units.
  return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->ScaleFor(pixelSize);
}

float Font::Kerning(uint32_t a, uint32_t b, int pixelSize) const {
  return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b)) *
         impl_->ScaleFor(pixelSize);
}

void Font::GrowAtlas() {
  int oldSize = atlas_->width();
  int newSize = oldSize * 2;
  std::vector<uint8_t> px(static_cast<size_t>(newSize) * newSize * 4, 0);
  for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
  const auto& old = atlas_->pixels();
  for (int y = 0; y < oldSize; ++y) {
    // Copied row by row because a row's length doubles: row y moves from y * oldSize * 4 to y *
    // newSize * 4. This must finish before SetPixels, as `old` refers to the atlas's own pixels.
    // The pen stays where it was.
    std::copy(old.begin() + static_cast<size_t>(y) * oldSize * 4,
              old.begin() + static_cast<size_t>(y + 1) * oldSize * 4,
              px.begin() + static_cast<size_t>(y) * newSize * 4);
  }
  atlas_->SetPixels(newSize, newSize, std::move(px));
  atlas_->SetUsedRows(penY_ + rowHeight_ + 1);
  // Coordinates are fractions of the atlas, so the glyphs already placed shrink to the top-left quarter.
  for (auto& [key, g] : glyphs_) {
    g.u0 *= 0.5f;
    g.v0 *= 0.5f;
    g.u1 *= 0.5f;
    g.v1 *= 0.5f;
  }
}

const GlyphInfo& Font::Glyph(uint32_t codepoint, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 4, 256);
  // The clamped size fits in the low 16 bits, so keys cannot collide: 'A' (65) at size 32 gives 65
  // * 65536 + 32 = 4259872.
  uint64_t key = (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  GlyphInfo g;
  float scale = impl_->ScaleFor(pixelSize);
  int glyphIndex = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
  // A character the face lacks borrows the question mark's shape but is cached under its own code
  // point.
  if (glyphIndex == 0 && codepoint != '?') glyphIndex = stbtt_FindGlyphIndex(&impl_->info, '?');
  int advance = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, glyphIndex, &advance, &lsb);
  g.advance = advance * scale;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&impl_->info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
  int w = x1 - x0, h = y1 - y0;
  // A space has an empty box and keeps only its advance.
  if (w > 0 && h > 0) {
    int size = atlas_->width();
    // The extra pixel keeps neighbours apart. At size 1024 with the pen at 1000, a 30-pixel glyph
    // needs 1031, so it starts a new row.
    if (penX_ + w + 1 > size) {
      penX_ = 1;
      penY_ += rowHeight_ + 1;
      rowHeight_ = 0;
    }
    while (penY_ + h + 1 > atlas_->height()) {
      if (atlas_->width() >= kMaxAtlas) {
        Log::Warning("Font: glyph atlas is full; further glyphs are drawn blank");
        // Cached with its advance but no bitmap, so the text keeps its spacing and this glyph is
        // not tried again.
        return glyphs_[key] = g;
      }
      GrowAtlas();
    }
    // Read again because GrowAtlas may have changed it; it serves as the row stride and the
    // divisor for the coordinates.
    size = atlas_->width();
    std::vector<uint8_t> bitmap(static_cast<size_t>(w) * h);
    stbtt_MakeGlyphBitmap(&impl_->info, bitmap.data(), w, h, w, scale, scale, glyphIndex);
    std::vector<uint8_t>& px = atlas_->EditPixels();
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        px[(static_cast<size_t>(penY_ + y) * size + penX_ + x) * 4 + 3] = bitmap[static_cast<size_t>(y) * w + x];
      }
    }
    g.offsetX = static_cast<float>(x0);
    g.offsetY = static_cast<float>(y0);
    g.width = static_cast<float>(w);
    g.height = static_cast<float>(h);
    g.u0 = static_cast<float>(penX_) / size;
    g.v0 = static_cast<float>(penY_) / size;
    g.u1 = static_cast<float>(penX_ + w) / size;
    g.v1 = static_cast<float>(penY_ + h) / size;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    // The rows baked so far and the clear one under them; the renderer need not copy the rest.
    atlas_->SetUsedRows(penY_ + rowHeight_ + 1);
  }
  // The map does not move its elements when it rehashes, so the reference stays valid. A copy's
  // atlas coordinates go stale once the atlas grows.
  return glyphs_[key] = g;
}

float Font::MeasureWidth(const std::string& utf8, int pixelSize) {
  float width = 0.0f;
  uint32_t prev = 0;
  // NextCodepoint moves `i`. Measuring also bakes glyphs not seen before, which is why this method
  // is not const.
  for (size_t i = 0; i < utf8.size();) {
    uint32_t cp = NextCodepoint(utf8, i);
    if (prev) width += Kerning(prev, cp, pixelSize);
    width += Glyph(cp, pixelSize).advance;
    prev = cp;
  }
  return width;
}

}  // namespace tw
