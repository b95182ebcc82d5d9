#include "platform/adview/BannerSafeArea.h"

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
    offset = insetPixels / (scale > 0.0f ? scale : 1.0f) + margin;
  }
  if (std::fabs(offset - applied_) < 0.01f) return;
  const float change = offset - applied_;
  applied_ = offset;
  for (Transform* child : transform().children()) {
    auto* rect = child->gameObject().GetComponent<RectTransform>();
    if (rect && rect->anchorMin.y >= 1.0f && rect->anchorMax.y >= 1.0f) rect->anchoredPosition.y -= change;
  }
}

}  // namespace tw
