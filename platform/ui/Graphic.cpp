/*
 * Supplies what drawn elements share: their rectangle on the current screen and their final
 * colour. The default drawing is a single untextured quad.
 */
#include "platform/ui/Graphic.h"

#include "platform/runtime/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/UIDrawList.h"

namespace tw {

TW_REGISTER_COMPONENT(Graphic);

Rect Graphic::ScreenRect() const {
  const ScreenMetrics& screen = ScreenMetrics::Of(engine());
  return RectTransform::RectOf(gameObject(), static_cast<float>(screen.width()), static_cast<float>(screen.height()));
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

// Multiplies channel by channel, alpha included: a half-transparent colour under a
// half-transparent tint draws at 0.25.
Color Graphic::drawColor() const {
  return Color{color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

void Graphic::Draw(UIDrawList& list, const Rect& rect) const { list.AddQuad(rect, drawColor()); }

}  // namespace tw
