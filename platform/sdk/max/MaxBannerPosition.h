#pragma once
// Where a MAX banner sits on the screen, and the colour behind it.

namespace tw {

enum class MaxBannerPosition {
  TopLeft,
  TopCenter,
  TopRight,
  Centered,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight
};

// "TopLeft", "TopCenter", ... "BottomRight".
inline const char* MaxBannerPositionName(MaxBannerPosition position) {
  switch (position) {
    case MaxBannerPosition::TopLeft:
      return "TopLeft";
    case MaxBannerPosition::TopCenter:
      return "TopCenter";
    case MaxBannerPosition::TopRight:
      return "TopRight";
    case MaxBannerPosition::Centered:
      return "Centered";
    case MaxBannerPosition::CenterLeft:
      return "CenterLeft";
    case MaxBannerPosition::CenterRight:
      return "CenterRight";
    case MaxBannerPosition::BottomLeft:
      return "BottomLeft";
    case MaxBannerPosition::BottomCenter:
      return "BottomCenter";
    case MaxBannerPosition::BottomRight:
      return "BottomRight";
  }
  return "TopCenter";
}

// A banner's background colour, each channel 0 ... 1.
struct MaxColor {
  float r = 0, g = 0, b = 0, a = 0;
};

}  // namespace tw
