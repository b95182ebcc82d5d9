#pragma once
// Parsing of the rich-text tags Text understands: <color=#RRGGBB[AA]> or <color=name>, </color>,
// <b>, </b>, <i>/</i> and <size=N>/</size> (accepted and dropped). Unknown or broken tags are shown as text.

#include <string>
#include <vector>

#include "platform/ui/RichTextRun.h"

namespace tw {

class RichText {
 public:
  static std::vector<RichTextRun> Parse(const std::string& text, bool richText);
  // The text without any recognised tags.
  static std::string Strip(const std::string& text);
};

}  // namespace tw
