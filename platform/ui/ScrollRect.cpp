/*
 * Moves the content's anchoredPosition as the finger drags over the view. Each drag event passes
 * its step since the last point to ScrollBy, which limits it in screen pixels and converts it to
 * reference pixels.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/runtime/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenMetrics.h"

namespace tw {

TW_REGISTER_COMPONENT(ScrollRect);

void ScrollRect::OnPointerDown(Vector2 screenPoint) {
  Selectable::OnPointerDown(screenPoint);
  lastPoint_ = screenPoint;
}

void ScrollRect::OnDrag(Vector2 screenPoint) {
  ScrollBy(screenPoint - lastPoint_);
  // Updated even when the step was clamped or refused, so the content follows at once when the
  // finger turns back.
  lastPoint_ = screenPoint;
}

void ScrollRect::ScrollBy(Vector2 delta) {
  RectTransform* c = content.Get();
  if (!c || !IsInteractable()) return;
  const ScreenMetrics& screen = ScreenMetrics::Of(engine());
  float sw = static_cast<float>(screen.width()), sh = static_cast<float>(screen.height());
  Rect view = RectTransform::RectOf(gameObject(), sw, sh);
  Rect box = c->ScreenRect(sw, sh);
  Vector2 unit = c->unitScale();
  if (!horizontal) delta.x = 0.0f;
  if (!vertical) delta.y = 0.0f;
  // Clamp in screen pixels: the content may move only while it still covers the view.
  auto clampAxis = [](float d, float lo, float hi, float viewLo, float viewHi) {
    // With a view from 0 to 100 and content from -50 to 150, the step may range from -50 to 50.
    // Content no larger than the view gets 0 for both and stays put.
    float minD = (hi - lo > viewHi - viewLo) ? viewHi - hi : 0.0f;
    float maxD = (hi - lo > viewHi - viewLo) ? viewLo - lo : 0.0f;
    return std::clamp(d, minD, maxD);
  };
  delta.x = clampAxis(delta.x, box.x, box.xMax(), view.x, view.xMax());
  delta.y = clampAxis(delta.y, box.y, box.yMax(), view.y, view.yMax());
  if (unit.x != 0.0f) c->anchoredPosition.x += delta.x / unit.x;
  if (unit.y != 0.0f) c->anchoredPosition.y -= delta.y / unit.y;  // screen y down, layout y up
}

}  // namespace tw
