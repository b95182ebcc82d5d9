/*
 * Sizes black bars to sit behind AdMob banners at the top of the screen. Everything happens once,
 * in Start: it reads the banner heights from the facade's AdMob adapter, converts pixels to canvas
 * units, then lays out one centred bar or two corner bars. Later banner changes don't move the
 * bars. A bar without a measured banner is switched off.
 */
#include "ads/BannerBlackBarCanvasController.h"

#include "ads/ShowAdsController.h"
#include "platform/device/Screen.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace tw {

TW_REGISTER_COMPONENT(BannerBlackBarCanvasController);

void BannerBlackBarCanvasController::Reflect(TypeBuilder<BannerBlackBarCanvasController>& t) {
  t.Field("rightImage", &BannerBlackBarCanvasController::rightImage)
      .Field("leftImage", &BannerBlackBarCanvasController::leftImage);
}

// Uses one point for both anchors and the pivot, so the bar hangs inward from that corner: (1, 1)
// pins it top right and it grows left and down. With the anchors equal, sizeDelta is the full
// size, which must already be in canvas units.
void BannerBlackBarCanvasController::PlaceAt(RectTransform& bar, Vector2 corner, Vector2 size) {
  bar.transform().SetPosition(Vector3{});
  bar.anchorMin = corner;
  bar.anchorMax = corner;
  bar.pivot = corner;
  bar.anchoredPosition = Vector2{};
  bar.sizeDelta = size;
}

void BannerBlackBarCanvasController::Start() {
  ShowAdsController* facade = ShowAdsController::Instance();
  if (!facade || !rightImage || !leftImage) {
    Log::Warning("BannerBlackBarCanvasController on '" + name() +
                 "': needs the ad facade and both bar images; bars left as they are");
    return;
  }
  AdmobAdsNetwork* admob = facade->Admob();
  // The heights as plain values (0 without a banner); the optionals still say whether there is one.
  const std::optional<float> first = admob ? admob->BannerViewHeightPixels(0) : std::nullopt;
  const std::optional<float> second = admob ? admob->BannerViewHeightPixels(1) : std::nullopt;
  const float firstHeight = first.value_or(0.0f);
  const float secondHeight = second.value_or(0.0f);
  GameObject& right = rightImage->gameObject();
  GameObject& left = leftImage->gameObject();
  RectTransform* rightRect = rightImage->rectTransform();
  RectTransform* leftRect = leftImage->rectTransform();
  // Screen pixels per unit of this canvas: a scaled canvas would make the bars taller than their
  // banners (and two 925-pixel bars would meet over the title on a wide phone).
  const Canvas* canvas = GetComponent<Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // At scale 2 a unit is 0.5, so 100 pixels become 50 canvas units. A scale of zero or less falls
  // back to 1, avoiding a division by zero.
  const float unit = scale > 0.0f ? 1.0f / scale : 1.0f;

  if (facade->bannerCountType == ShowAdsController::BannerCountType::SingleBanner) {
    // A value in first implies admob is non-null, which the ScreenPercentage call below relies on.
    if (facade->doShowMediatedBanner || !first || !rightRect) {
      right.SetActive(false);
      left.SetActive(false);
      return;
    }
    right.SetActive(true);
    left.SetActive(false);
    rightRect->transform().SetLocalPosition(Vector3{});
    const float width =
        admob->ScreenPercentage() / 100.0f * static_cast<float>(Screen::width()) + kSingleBarWidthMargin;
    // Top centre: the bar widens evenly to both sides and grows downward.
    rightRect->anchorMin = rightRect->anchorMax = rightRect->pivot = Vector2{0.5f, 1.0f};
    rightRect->anchoredPosition = Vector2{};
    rightRect->sizeDelta = Vector2{width, firstHeight + kBarHeightMargin} * unit;
    return;
  }

  right.SetActive(true);
  left.SetActive(true);
  // Banner 0 belongs to the right bar and banner 1 to the left, each judged separately.
  if (first && rightRect)
    PlaceAt(*rightRect, Vector2{1.0f, 1.0f}, Vector2{kDualBarWidth, firstHeight + kBarHeightMargin} * unit);
  else right.SetActive(false);
  if (second && leftRect)
    PlaceAt(*leftRect, Vector2{0.0f, 1.0f}, Vector2{kDualBarWidth, secondHeight + kBarHeightMargin} * unit);
  else left.SetActive(false);
}

}  // namespace tw
