#pragma once
// A piece of text with one look, from parsing `<color=#RRGGBB>` and `<b>` tags.

#include <optional>
#include <string>

#include "platform/math/Color.h"

namespace tw {

struct RichTextRun {
  std::string text;            // UTF-8, tags removed
  std::optional<Color> color;  // none uses the Text's colour
  bool bold = false;
};

}  // namespace tw
