#include "platform/net/AdCreativeArt.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tw {

namespace {

struct Rgb {
  uint8_t r, g, b;
};

// Background, band and accent of each scheme: sea, sunset, meadow, harbour night.
constexpr std::array<std::array<Rgb, 3>, 4> kSchemes = {{
    {{{18, 92, 140}, {236, 244, 250}, {255, 196, 37}}},
    {{{196, 74, 44}, {253, 236, 214}, {38, 38, 60}}},
    {{{58, 128, 62}, {240, 248, 228}, {240, 120, 30}}},
    {{{28, 32, 62}, {210, 220, 255}, {90, 220, 190}}},
}};

// 3 x 5 glyphs of the few letters the badges need; bit 2 is the left column.
constexpr uint8_t kGlyphA[5] = {0b010, 0b101, 0b111, 0b101, 0b101};
constexpr uint8_t kGlyphD[5] = {0b110, 0b101, 0b101, 0b101, 0b110};
constexpr uint8_t kGlyphT[5] = {0b111, 0b010, 0b010, 0b010, 0b010};
constexpr uint8_t kGlyphE[5] = {0b111, 0b100, 0b110, 0b100, 0b111};
constexpr uint8_t kGlyphS[5] = {0b011, 0b100, 0b010, 0b001, 0b110};

const uint8_t* GlyphOf(char c) {
  switch (c) {
    case 'A':
      return kGlyphA;
    case 'D':
      return kGlyphD;
    case 'T':
      return kGlyphT;
    case 'E':
      return kGlyphE;
    case 'S':
      return kGlyphS;
    default:
      return nullptr;
  }
}

class Canvas {
 public:
  Canvas(int width, int height) {
    image_.width = width;
    image_.height = height;
    image_.pixels.assign(static_cast<size_t>(width) * height * 4, 255);
  }

  void Fill(int x0, int y0, int x1, int y1, Rgb c) {
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(image_.width, x1);
    y1 = std::min(image_.height, y1);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) Put(x, y, c);
    }
  }

  // Top-to-bottom blend from `top` to `bottom` over the whole picture.
  void Gradient(Rgb top, Rgb bottom) {
    const int h = std::max(1, image_.height - 1);
    for (int y = 0; y < image_.height; ++y) {
      const Rgb c{Mix(top.r, bottom.r, y, h), Mix(top.g, bottom.g, y, h), Mix(top.b, bottom.b, y, h)};
      for (int x = 0; x < image_.width; ++x) Put(x, y, c);
    }
  }

  // `text` in the glyphs above, `scale` pixels per glyph cell, from the top-left corner (x, y).
  void Text(std::string_view text, int x, int y, int scale, Rgb c) {
    for (char ch : text) {
      if (const uint8_t* glyph = GlyphOf(ch)) {
        for (int row = 0; row < 5; ++row) {
          for (int col = 0; col < 3; ++col) {
            if (glyph[row] & (0b100 >> col))
              Fill(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, c);
          }
        }
      }
      x += 4 * scale;
    }
  }

  ImageRgba Take() { return std::move(image_); }

 private:
  static uint8_t Mix(uint8_t a, uint8_t b, int at, int of) { return static_cast<uint8_t>(a + (b - a) * at / of); }
  void Put(int x, int y, Rgb c) {
    uint8_t* p = &image_.pixels[(static_cast<size_t>(y) * image_.width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
  }

  ImageRgba image_;
};

Rgb Darker(Rgb c) {
  return Rgb{static_cast<uint8_t>(c.r / 2), static_cast<uint8_t>(c.g / 2), static_cast<uint8_t>(c.b / 2)};
}

}  // namespace

ImageRgba AdCreativeArt::Paint(int width, int height, uint32_t style, bool testAd) {
  width = std::clamp(width, 1, kMaxSide);
  height = std::clamp(height, 1, kMaxSide);
  const auto& scheme = kSchemes[style % kSchemes.size()];
  const Rgb background = scheme[0], band = scheme[1], accent = scheme[2];
  Canvas canvas(width, height);
  canvas.Gradient(background, Darker(background));

  const int shortSide = std::min(width, height);
  const int border = std::max(1, shortSide / 25);
  canvas.Fill(0, 0, width, border, accent);
  canvas.Fill(0, height - border, width, height, accent);
  canvas.Fill(0, 0, border, height, accent);
  canvas.Fill(width - border, 0, width, height, accent);

  // A thin banner reads left to right; anything taller stacks the band above the button.
  const bool wide = width >= height * 3;
  if (wide) {
    canvas.Fill(width / 5, height / 3, width * 3 / 5, height * 2 / 3, band);
    canvas.Fill(width * 2 / 3, height / 4, width - border * 3, height * 3 / 4, accent);
  } else {
    canvas.Fill(width / 8, height * 2 / 5, width * 7 / 8, height * 11 / 20, band);
    canvas.Fill(width / 3, height * 7 / 10, width * 2 / 3, height * 17 / 20, accent);
  }

  // The badge: the letters take up to a fifth of the short side, at least one pixel per cell.
  const int scale = std::max(1, shortSide / 25);
  const int badgeX = border * 2, badgeY = border * 2;
  canvas.Fill(badgeX - scale, badgeY - scale, badgeX + 8 * scale, badgeY + 6 * scale, accent);
  canvas.Text("AD", badgeX, badgeY, scale, Darker(background));
  if (testAd) canvas.Text("TEST", badgeX + 10 * scale, badgeY, scale, band);
  return canvas.Take();
}

}  // namespace tw
