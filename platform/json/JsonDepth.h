#pragma once
// Nesting limits for JSON that comes from outside. The library's copy and dump recurse once per
// level, so a value nested tens of thousands deep overflows the stack: such text is refused before
// it is parsed, and a value is checked before it is copied or written out.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace tw {

// Levels of arrays and objects any document or request of the game may nest.
constexpr size_t kMaxJsonDepth = 128;

// True when no array or object in `text` sits deeper than `maxDepth` levels (strings are skipped;
// the text need not be valid JSON). Linear, no recursion.
bool JsonTextDepthWithin(std::string_view text, size_t maxDepth = kMaxJsonDepth);

// True when `value` nests no deeper than `maxDepth` levels. No recursion.
bool JsonValueDepthWithin(const nlohmann::json& value, size_t maxDepth = kMaxJsonDepth);

}  // namespace tw
