#pragma once
// The banner backdrop canvas: sizes and places two black bars behind the AdMob banners once, when
// the canvas instance starts (the facade's first ShowBlackBarBannerCanvas). The sizes are screen
// pixels, as the banners' are, whatever the canvas's scale. Main thread only.

#include "platform/runtime/Engine.h"

namespace tw {

class Image;
class RectTransform;

class BannerBlackBarCanvasController : public Component {
 public:
  // Width, pixels, of a bar behind one of two banners.
  static constexpr float kDualBarWidth = 925.0f;
  // Extra height, pixels, of a bar over its banner.
  static constexpr float kBarHeightMargin = 5.0f;
  // Extra width, pixels, of the single bar over its banner.
  static constexpr float kSingleBarWidthMargin = 30.0f;

  Ref<Image> rightImage;  // bar behind the first (top right, or top centre) banner
  Ref<Image> leftImage;   // bar behind the second (top left) banner

  static void Reflect(TypeBuilder<BannerBlackBarCanvasController>& t);

  void Start() override;

 private:
  // Puts `bar` at the anchor point `corner` of its parent with the given size.
  static void PlaceAt(RectTransform& bar, Vector2 corner, Vector2 size);
};

}  // namespace tw
