/*
 * Turns the ad view's top inset into an offset in reference pixels and moves children by the
 * difference from what was applied before. By default one offset, kept in applied_, serves all
 * top-anchored children; with asFarAsNeeded each child has its own shift in appliedTo_, and
 * applied_ holds the largest. With no view or no banner at the top the offset is 0, which takes
 * the moves back.
 */
#include "platform/adview/BannerSafeArea.h"

#include <algorithm>
#include <cmath>

#include "platform/adview/AdView.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenMetrics.h"

namespace tw {

TW_REGISTER_COMPONENT(BannerSafeArea);

void BannerSafeArea::LateUpdate() {
  const AdView* view = AdView::Find(engine());
  const float insetPixels = view ? view->topInset() : 0.0f;
  float offset = 0.0f;
  if (insetPixels > 0.0f) {
    const Canvas* canvas = GetComponentInParent<Canvas>();
    const ScreenMetrics& screen = ScreenMetrics::Of(engine());
    const float scale =
        canvas ? canvas->ScaleFactor(static_cast<float>(screen.width()), static_cast<float>(screen.height())) : 1.0f;
    // An inset of 150 pixels at scale 1.5 with a margin of 6 gives 106. The margin is added only
    // when there is an inset, so without banners nothing moves.
    offset = insetPixels / (scale > 0.0f ? scale : 1.0f) + margin;
  }
  if (asFarAsNeeded) {
    MoveEachAsFarAsNeeded(offset);
    return;
  }
  // applied_ stays as it was here, so tiny changes add up until they are worth a move.
  if (std::fabs(offset - applied_) < 0.01f) return;
  const float change = offset - applied_;
  applied_ = offset;
  for (Transform* child : transform().children()) {
    auto* rect = child->gameObject().GetComponent<RectTransform>();
    if (rect && rect->anchorMin.y >= 1.0f && rect->anchorMax.y >= 1.0f) rect->anchoredPosition.y -= change;
  }
}

void BannerSafeArea::MoveEachAsFarAsNeeded(float offset) {
  // Reference pixels of the object's own rect, measured from the screen's top edge.
  const auto* own = GetComponent<RectTransform>();
  const Canvas* canvas = GetComponentInParent<Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  const Rect box = own ? own->ScreenRect() : Rect{};
  const float ownTop = box.y / (scale > 0.0f ? scale : 1.0f);
  const float ownHeight = box.height / (scale > 0.0f ? scale : 1.0f);
  float furthest = 0.0f;
  for (Transform* child : transform().children()) {
    auto* rect = child->gameObject().GetComponent<RectTransform>();
    if (!rect || rect->anchorMin.y != rect->anchorMax.y) continue;  // stretched children keep to their parent
    if (rect->anchorMax.y < 1.0f && !cards) continue;
    // A child met for the first time starts at 0 and so gets its whole shift.
    float& applied = appliedTo_[rect->GetInstanceID()];
    // Where the child's top edge lies below the screen's top as laid out, before any move of ours.
    const float anchorLine = ownTop + (1.0f - rect->anchorMax.y) * ownHeight;
    // Adding applied back undoes our own shift, or the result would feed on itself. With the line
    // at 0, pivot 1 and position -20, top is 20; offset 106 and headroom 10 then want 76. The
    // position becomes -96, and the next pass still finds 20.
    const float top = anchorLine - (rect->anchoredPosition.y + applied) - (1.0f - rect->pivot.y) * rect->sizeDelta.y;
    const float wanted = std::max(0.0f, offset - top - headroom);
    if (std::fabs(wanted - applied) >= 0.01f) {
      rect->anchoredPosition.y -= wanted - applied;
      applied = wanted;
    }
    furthest = std::max(furthest, applied);
  }
  applied_ = furthest;
}

}  // namespace tw
