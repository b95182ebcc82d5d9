#pragma once
// An RGBA colour with float channels, nominally in [0, 1] (values outside are kept, e.g. HDR).
// Plain value type.

#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Mathf.h"

namespace tw {

struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;

  // (1, 1, 1, 1).
  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  // (0, 0, 0, 1).
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  // (1, 0, 0, 1).
  static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  // (0, 1, 0, 1).
  static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  // (0, 0, 1, 1).
  static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  // (1, 235/255, 4/255, 1): the engine's slightly warm yellow.
  static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
  // (0, 1, 1, 1).
  static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  // (1, 0, 1, 1).
  static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  // (0.5, 0.5, 0.5, 1).
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  // Same as gray().
  static constexpr Color grey() { return gray(); }
  // (0, 0, 0, 0): fully transparent.
  static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  // a..b per channel at t, t clamped to [0, 1].
  static constexpr Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  // a..b per channel at t, t used as given.
  static constexpr Color LerpUnclamped(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }

  // Parses "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (hex digits in either case, alpha defaults
  // to opaque) or a colour name as used by rich-text tags (red, green, blue, white, black,
  // yellow, cyan, aqua, magenta, fuchsia, grey/gray, orange, purple, brown, lime, maroon, navy,
  // olive, silver, teal, darkblue, lightblue, clear/transparent; case-insensitive). Names follow the HTML
  // palette, so "green" is #008000 and "yellow" #FFFF00. nullopt for anything else.
  static std::optional<Color> FromHex(std::string_view text);
  // "#RRGGBBAA" in upper case, each channel clamped to [0, 1] and rounded to 8 bits.
  std::string ToHex() const;
};

constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
// Channel-wise product (tinting).
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
constexpr Color operator*(float s, Color x) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
constexpr Color operator/(Color x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
// Equal when the squared distance of the four channels is below 1e-10.
constexpr bool operator==(Color x, Color y) {
  float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
  return dr * dr + dg * dg + db * db + da * da < 0.00001f * 0.00001f;
}
constexpr bool operator!=(Color x, Color y) { return !(x == y); }

}  // namespace tw
