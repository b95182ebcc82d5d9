#pragma once
// Keeps a canvas's top controls clear of the banners the SDKs show: the children of its object
// that are anchored to the top edge move down by the height the banners take at the top of the
// screen (plus a margin for the bars behind them), and back when the banners go. It moves them
// by the change only, so layouts and tweens of their own keep working. With `asFarAsNeeded`,
// each top row (and with `cards` each child anchored lower, as a centred card, which should not
// be tweened) moves only by what the banners reach past its own top edge and its `headroom`, so
// a layout already clear of short banners stays as it is. Main thread only.

#include <cstdint>
#include <unordered_map>

#include "platform/runtime/Component.h"

namespace tw {

class BannerSafeArea : public Component {
 public:
  float margin = 6.0f;         // reference pixels kept below the banners
  bool asFarAsNeeded = false;  // each child moves only as far as the banners reach into it
  float headroom = 0.0f;       // reference pixels at a child's top that may lie under them (its padding)
  bool cards = false;          // with asFarAsNeeded, children anchored below the top edge move too

  void LateUpdate() override;

  // Reference pixels the top controls are moved down by now (the furthest moved, child by child).
  float applied() const { return applied_; }

  static void Reflect(TypeBuilder<BannerSafeArea>& t) {
    t.Field("margin", &BannerSafeArea::margin)
        .Field("asFarAsNeeded", &BannerSafeArea::asFarAsNeeded)
        .Field("headroom", &BannerSafeArea::headroom)
        .Field("cards", &BannerSafeArea::cards);
  }

 private:
  // With asFarAsNeeded: moves each top row (and card) so that its top, less its headroom, lies
  // `offset` reference pixels below the screen's top or lower.
  void MoveEachAsFarAsNeeded(float offset);

  float applied_ = 0.0f;
  std::unordered_map<int64_t, float> appliedTo_;  // by child's instance id, with asFarAsNeeded
};

}  // namespace tw
