/*
 * Copies a label's fields into a TextStyle on each draw and leaves the layout to TextLayout.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/ui/TextLayout.h"
#include "platform/ui/UIDrawList.h"

namespace tw {

TW_REGISTER_COMPONENT(Text);

void Text::Draw(UIDrawList& list, const Rect& rect) const {
  TextStyle style;
  // Scaled before rounding to whole pixels: 24 at scale 1.5 becomes 36.
  style.pixelSize = static_cast<int>(std::lround(fontSize * list.scale()));
  style.alignment = alignment;
  style.color = drawColor();
  style.bold = fontStyle == FontStyle::Bold;
  style.richText = richText;
  style.wrap = wrap;
  style.lineSpacing = lineSpacing;
  TextLayout::Draw(list, text, rect, style);
}

}  // namespace tw
