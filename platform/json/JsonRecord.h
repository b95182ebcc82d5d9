#pragma once
// Filling plain record structs from JSON documents by field name. A record lists its fields once:
//
//   struct AdConfig {
//     std::string BundleId;
//     bool ShowAds = false;
//     static void Describe(tw::JsonFields<AdConfig>& f) { f.Field("BundleId", &AdConfig::BundleId).Field("ShowAds",
//     &AdConfig::ShowAds); }
//   };
//
// Absent keys (and null values) keep the record's defaults, unknown keys are ignored, and a value of
// the wrong JSON type is an error of the whole document. On error the record is left unchanged. No
// exception escapes. These functions do not log: the caller knows which document it was and logs once.

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/JsonFields.h"
#include "platform/json/JsonParseResult.h"
#include "platform/json/JsonValueReader.h"

namespace tw {

// Parses `text` as one JSON document into `out`; fails with the parser's message when it is not JSON.
JsonParseResult ParseJsonText(std::string_view text, nlohmann::json& out);

// Fills `record` from the JSON object `document`.
template <JsonRecordType T>
JsonParseResult FillFromJson(T& record, const nlohmann::json& document) {
  if (!document.is_object())
    return JsonParseResult::Fail("document is not a JSON object, found " + DescribeJsonValue(document));
  try {
    // Filled on a copy so that a bad document leaves the caller's record as it was.
    T filled = record;
    std::string path;
    std::string message;
    if (!JsonValueReader::ReadRecord(filled, document, path, message))
      return JsonParseResult::Fail("field '" + path + "': " + message);
    record = std::move(filled);
    return JsonParseResult::Ok();
  } catch (const std::exception& e) {
    return JsonParseResult::Fail(std::string("could not read document: ") + e.what());
  }
}

// Fills `record` from JSON text holding one object.
template <JsonRecordType T>
JsonParseResult FillFromJsonText(T& record, std::string_view text) {
  nlohmann::json document;
  if (auto parsed = ParseJsonText(text, document); !parsed) return parsed;
  return FillFromJson(record, document);
}

// Replaces `records` with one default-constructed-then-filled record per element of the JSON array `document`.
template <JsonRecordType T>
JsonParseResult FillArrayFromJson(std::vector<T>& records, const nlohmann::json& document) {
  if (!document.is_array())
    return JsonParseResult::Fail("document is not a JSON array, found " + DescribeJsonValue(document));
  try {
    std::vector<T> filled;
    std::string path;
    std::string message;
    if (!JsonValueReader::Read(filled, document, path, message))
      return JsonParseResult::Fail("element '" + path + "': " + message);
    records = std::move(filled);
    return JsonParseResult::Ok();
  } catch (const std::exception& e) {
    return JsonParseResult::Fail(std::string("could not read document: ") + e.what());
  }
}

// Fills `records` from JSON text holding one array of objects.
template <JsonRecordType T>
JsonParseResult FillArrayFromJsonText(std::vector<T>& records, std::string_view text) {
  nlohmann::json document;
  if (auto parsed = ParseJsonText(text, document); !parsed) return parsed;
  return FillArrayFromJson(records, document);
}

}  // namespace tw
