#pragma once
// Outcome of filling a record from a JSON document: success, or the first problem found.

#include <string>
#include <utility>

namespace tw {

struct JsonParseResult {
  bool ok = true;     // true when every declared field present in the document was read
  std::string error;  // what went wrong ("field 'Delay': expected an integer, found string \"30\""); empty when ok

  // A successful result.
  static JsonParseResult Ok() { return {}; }
  // A failed result carrying `message`.
  static JsonParseResult Fail(std::string message) { return {false, std::move(message)}; }

  explicit operator bool() const { return ok; }
};

}  // namespace tw
