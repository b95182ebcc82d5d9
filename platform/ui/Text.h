#pragma once
// A label drawn with the DejaVu Sans font: wraps on words inside its rect, aligns by anchor, and
// understands `<color=#RRGGBB[AA]>..</color>` and `<b>..</b>` when richText is on.

#include <string>

#include "platform/ui/FontStyle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace tw {

class Text : public Graphic {
 public:
  std::string text;   // as shown, tags included
  int fontSize = 24;  // reference pixels
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1.0f;  // multiple of the font's line height
  bool wrap = true;          // break lines at the rect's width

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }

  void Draw(UIDrawList& list, const Rect& rect) const override;

  static void Reflect(TypeBuilder<Text>& t) {
    ReflectGraphic(t);
    t.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("fontStyle", &Text::fontStyle)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("wrap", &Text::wrap)
        .Method("SetText", &Text::SetText);
  }
};

}  // namespace tw
