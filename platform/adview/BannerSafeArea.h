#pragma once
// Keeps a canvas's top controls clear of the banners the SDKs show: the children of its object
// that are anchored to the top edge move down by the height the banners take at the top of the
// screen (plus a margin for the bars behind them), and back when the banners go. It moves them
// by the change only, so layouts and tweens of their own keep working. Main thread only.

#include "platform/runtime/Component.h"

namespace tw {

class BannerSafeArea : public Component {
 public:
  float margin = 6.0f;  // reference pixels kept below the banners

  void LateUpdate() override;

  // Reference pixels the top controls are moved down by now.
  float applied() const { return applied_; }

  static void Reflect(TypeBuilder<BannerSafeArea>& t) { t.Field("margin", &BannerSafeArea::margin); }

 private:
  float applied_ = 0.0f;
};

}  // namespace tw
