#pragma once
// The list of a record type's JSON fields, each a key name bound to a data member. A record type
// fills it once in `static void Describe(JsonFields<T>& f) { f.Field("BundleId", &T::BundleId); ... }`.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/JsonValueReader.h"

namespace tw {

template <typename T>
class JsonFields {
 public:
  // Reads one JSON value into its member of `record`; false with path/message set (see JsonValueReader).
  using Reader = std::function<bool(T& record, const nlohmann::json& value, std::string& path, std::string& message)>;

  // One declared field: the JSON key and how to read it.
  struct Entry {
    std::string name;  // JSON key, matched case-sensitively
    Reader read;       // fills the bound member
  };

  // Declares that JSON key `name` fills `member`; returns *this so declarations chain.
  template <typename V>
  JsonFields& Field(std::string name, V T::*member) {
    entries_.push_back(
        {std::move(name), [member](T& record, const nlohmann::json& value, std::string& path, std::string& message) {
           return JsonValueReader::Read(record.*member, value, path, message);
         }});
    return *this;
  }

  // The declared fields in declaration order.
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

template <JsonRecordType T>
const JsonFields<T>& JsonFieldsOf() {
  static const JsonFields<T> fields = [] {
    JsonFields<T> f;
    T::Describe(f);
    return f;
  }();
  return fields;
}

}  // namespace tw
