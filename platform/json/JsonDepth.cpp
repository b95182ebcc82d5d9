/*
 * Measures nesting with a counter over raw text, or an explicit stack over a parsed value, and
 * stops at the first level past the limit.
 */
#include "platform/json/JsonDepth.h"

#include <utility>
#include <vector>

namespace tw {

bool JsonTextDepthWithin(std::string_view text, size_t maxDepth) {
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Steps over the escaped character, so \" does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Stray closers are ignored, since going below zero would wrap the unsigned depth.
      --depth;
    }
  }
  return true;
}

bool JsonValueDepthWithin(const nlohmann::json& value, size_t maxDepth) {
  std::vector<std::pair<const nlohmann::json*, size_t>> pending{{&value, 0}};
  while (!pending.empty()) {
    auto [v, depth] = pending.back();
    pending.pop_back();
    if (!v->is_structured()) continue;
    if (depth + 1 > maxDepth) return false;
    for (const auto& child : *v) {
      if (child.is_structured()) pending.emplace_back(&child, depth + 1);
    }
  }
  return true;
}

}  // namespace tw
