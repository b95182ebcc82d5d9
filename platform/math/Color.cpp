/*
 * Converts colours between text and float channels, in both directions. Parsing packs either the
 * digits after a '#' or a palette match into one 32-bit integer, which FromRgba unpacks, so both
 * notations share a single path to floats. Formatting goes the other way, one channel at a time,
 * through ToByte. Nothing here keeps state between calls.
 */
#include "platform/math/Color.h"

#include <array>
#include <cstdint>

namespace tw {
namespace {

struct NamedColor {
  std::string_view name;
  // Packed as 0xRRGGBBAA, red in the top byte, the order FromRgba unpacks.
  uint32_t rgba;
};

// The rich-text palette (HTML values), plus the aliases people type anyway.
constexpr std::array<NamedColor, 25> kNamedColors{{
    {"aqua", 0x00ffffff},   {"black", 0x000000ff},   {"blue", 0x0000ffff},        {"brown", 0xa52a2aff},
    {"clear", 0x00000000},  {"cyan", 0x00ffffff},    {"darkblue", 0x0000a0ff},    {"fuchsia", 0xff00ffff},
    {"gray", 0x808080ff},   {"green", 0x008000ff},   {"grey", 0x808080ff},        {"lightblue", 0xadd8e6ff},
    {"lime", 0x00ff00ff},   {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},      {"navy", 0x000080ff},
    {"olive", 0x808000ff},  {"orange", 0xffa500ff},  {"purple", 0x800080ff},      {"red", 0xff0000ff},
    {"silver", 0xc0c0c0ff}, {"teal", 0x008080ff},    {"transparent", 0x00000000}, {"white", 0xffffffff},
    {"yellow", 0xffff00ff},
}};

// Value of one hex digit, or -1.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Color FromRgba(uint32_t rgba) {
  return {static_cast<float>((rgba >> 24) & 0xff) / 255.0f, static_cast<float>((rgba >> 16) & 0xff) / 255.0f,
          static_cast<float>((rgba >> 8) & 0xff) / 255.0f, static_cast<float>(rgba & 0xff) / 255.0f};
}

// Only a is folded to lower case, so b must already be lower case, as the palette names are; an
// upper-case letter in b would never match.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

// One channel as the nearest of the 256 levels (what a texture or the hex form can hold).
uint32_t ToByte(float channel) { return static_cast<uint32_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f)); }

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
  // Text starting with '#' is settled in this branch and never tried as a name.
  if (!text.empty() && text[0] == '#') {
    std::string_view digits = text.substr(1);
    size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    uint32_t values[8] = {};
    for (size_t i = 0; i < n; ++i) {
      int d = HexDigit(digits[i]);
      if (d < 0) return std::nullopt;
      values[i] = static_cast<uint32_t>(d);
    }
    uint32_t rgba = 0;
    if (n <= 4) {
      // Short form: each digit stands for a doubled pair (#f80 == #ff8800).
      for (size_t i = 0; i < 4; ++i) rgba = (rgba << 8) | (i < n ? values[i] * 17 : 0xff);
    } else {
      // Eight rounds of 4 bits fill the integer exactly. With six digits the last two rounds shift
      // in 0xf, so alpha becomes 0xff: #102030 gives 0x102030ff.
      for (size_t i = 0; i < 8; ++i) rgba = (rgba << 4) | (i < n ? values[i] : 0xf);
    }
    return FromRgba(rgba);
  }
  for (const NamedColor& named : kNamedColors) {
    if (EqualsIgnoreCase(text, named.name)) return FromRgba(named.rgba);
  }
  return std::nullopt;
}

std::string Color::ToHex() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "#";
  for (float channel : {r, g, b, a}) {
    // 0.5 scales to 127.5, which rounds to the even 128 and prints as 80; a NaN channel prints as
    // 00.
    uint32_t byte = ToByte(channel);
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xf];
  }
  return out;
}

}  // namespace tw
