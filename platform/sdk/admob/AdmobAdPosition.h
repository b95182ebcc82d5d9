#pragma once
// Where an AdMob banner sits on the screen.

namespace tw {

enum class AdmobAdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center".
inline const char* AdmobAdPositionName(AdmobAdPosition position) {
  switch (position) {
    case AdmobAdPosition::Top:
      return "Top";
    case AdmobAdPosition::Bottom:
      return "Bottom";
    case AdmobAdPosition::TopLeft:
      return "TopLeft";
    case AdmobAdPosition::TopRight:
      return "TopRight";
    case AdmobAdPosition::BottomLeft:
      return "BottomLeft";
    case AdmobAdPosition::BottomRight:
      return "BottomRight";
    case AdmobAdPosition::Center:
      return "Center";
  }
  return "Top";
}

}  // namespace tw
