#pragma once
// Lays out text into a rect: word wrapping, alignment, rich runs. Produces glyph quads on a
// UIDrawList, and reports the lines for tests and hit areas. Main thread only.

#include <string>

#include "platform/math/Color.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UIDrawList.h"

namespace tw {

struct TextStyle {
  int pixelSize = 24;  // screen pixels
  TextAnchor alignment = TextAnchor::UpperLeft;
  Color color = Color::white();
  bool bold = false;
  bool richText = true;
  bool wrap = true;
  float lineSpacing = 1.0f;
};

class TextLayout {
 public:
  // Draws `text` inside `rect`; returns the bounds of the drawn glyphs (empty rect when none).
  static Rect Draw(UIDrawList& list, const std::string& text, const Rect& rect, const TextStyle& style);
  // The bounds the text would take, without drawing.
  static Rect Measure(const std::string& text, const Rect& rect, const TextStyle& style);
};

}  // namespace tw
