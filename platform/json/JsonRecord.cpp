#include "platform/json/JsonRecord.h"

#include "platform/json/JsonDepth.h"

namespace tw {

namespace {

// Error messages quote the offending value, cut short so a large array does not flood the log.
constexpr size_t kPreviewChars = 40;

}  // namespace

std::string DescribeJsonValue(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::object:
      return "object of " + std::to_string(value.size());
    case nlohmann::json::value_t::array:
      return "array of " + std::to_string(value.size());
    case nlohmann::json::value_t::discarded:
      return "nothing";
    default:
      break;
  }
  // Replacing bad UTF-8 keeps dump() from throwing on strings that came from elsewhere.
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text.size() > kPreviewChars) text = text.substr(0, kPreviewChars) + "...";
  return std::string(value.type_name()) + " " + text;
}

JsonParseResult ParseJsonText(std::string_view text, nlohmann::json& out) {
  if (!JsonTextDepthWithin(text)) {
    return JsonParseResult::Fail("not JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  }
  try {
    out = nlohmann::json::parse(text.begin(), text.end());
    return JsonParseResult::Ok();
  } catch (const nlohmann::json::exception& e) {
    return JsonParseResult::Fail(std::string("not JSON: ") + e.what());
  } catch (const std::exception& e) {
    return JsonParseResult::Fail(std::string("could not parse JSON: ") + e.what());
  }
}

}  // namespace tw
