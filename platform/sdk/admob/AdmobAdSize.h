#pragma once
// The size of an AdMob banner in density-independent pixels (dp): the fixed sizes, and anchored
// adaptive sizes whose height the SDK picks for a width.

#include <algorithm>
#include <cmath>

namespace tw {

enum class AdmobAdSizeType { Standard, AnchoredAdaptive };

struct AdmobAdSize {
  // A width that spans the whole screen.
  static constexpr int kFullWidth = -1;

  int width = 320;  // dp, or kFullWidth
  int height = 50;  // dp; for adaptive sizes the SDK's choice for the width
  AdmobAdSizeType type = AdmobAdSizeType::Standard;

  static AdmobAdSize Banner() { return {320, 50, AdmobAdSizeType::Standard}; }
  static AdmobAdSize MediumRectangle() { return {300, 250, AdmobAdSizeType::Standard}; }
  static AdmobAdSize IABBanner() { return {468, 60, AdmobAdSizeType::Standard}; }
  static AdmobAdSize Leaderboard() { return {728, 90, AdmobAdSizeType::Standard}; }
  // An anchored adaptive banner `width` dp wide (kFullWidth for the screen's width): 50 dp high per
  // 320 dp of width, kept between 50 and 90 dp.
  static AdmobAdSize GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    return {width, AdaptiveHeight(width), AdmobAdSizeType::AnchoredAdaptive};
  }
  static AdmobAdSize GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    return GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(width);
  }
  static AdmobAdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    return GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(width);
  }

  // The height of an adaptive banner `width` dp wide (a full-width one is taken as 320 dp).
  static int AdaptiveHeight(int width) {
    const int w = width <= 0 ? 320 : width;
    return std::clamp(static_cast<int>(std::lround(w * 50.0 / 320.0)), 50, 90);
  }

  bool operator==(const AdmobAdSize&) const = default;
};

}  // namespace tw
