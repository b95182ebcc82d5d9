#pragma once
// Reads one JSON value into a C++ value of a supported field type (bool, integers, float/double,
// std::string, std::vector of those, nested records, vectors of nested records). Used by JsonFields.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace tw {

template <typename T>
class JsonFields;

// Short description of a JSON value for error messages, e.g. `string "30"` or `array of 3`.
std::string DescribeJsonValue(const nlohmann::json& value);

// A record type: one that lists its fields with `static void Describe(JsonFields<T>&)`.
template <typename T>
concept JsonRecordType = requires(JsonFields<T>& fields) {
  T::Describe(fields);
};

// Whether T is a std::vector (array fields).
template <typename T>
struct IsStdVector : std::false_type {};
template <typename E, typename A>
struct IsStdVector<std::vector<E, A>> : std::true_type {};

// The field table of record type T, built once on first use (thread-safe static initialisation).
template <JsonRecordType T>
const JsonFields<T>& JsonFieldsOf();

class JsonValueReader {
 public:
  // Reads `value` into `out`. On failure returns false, leaves `out` partly written, sets `message`
  // to what was expected and found, and `path` to where below `value` it happened ("[2].Name", or
  // empty when `value` itself was wrong).
  template <typename V>
  static bool Read(V& out, const nlohmann::json& value, std::string& path, std::string& message);

  // Reads every declared field of `record` present in `object` (which must be a JSON object).
  template <JsonRecordType T>
  static bool ReadRecord(T& record, const nlohmann::json& object, std::string& path, std::string& message);

 private:
  // `prefix` followed by the inner path `inner`: "Boats" + "[1]" -> "Boats[1]", "[1]" + "Name" -> "[1].Name".
  static std::string JoinPath(const std::string& prefix, const std::string& inner) {
    if (inner.empty()) return prefix;
    if (inner.front() == '[') return prefix + inner;
    return prefix + "." + inner;
  }

  // Sets `message` to "expected <expected>, found <value>"; returns false for the caller to pass on.
  static bool Mismatch(const char* expected, const nlohmann::json& value, std::string& message) {
    message = std::string("expected ") + expected + ", found " + DescribeJsonValue(value);
    return false;
  }
};

template <typename V>
bool JsonValueReader::Read(V& out, const nlohmann::json& value, std::string& path, std::string& message) {
  if constexpr (std::is_same_v<V, bool>) {
    if (!value.is_boolean()) return Mismatch("a boolean", value, message);
    out = value.get<bool>();
    return true;
  } else if constexpr (std::is_integral_v<V>) {
    // Integers are strict: 30.0 or "30" is a document error rather than a silent conversion.
    if (!value.is_number_integer()) return Mismatch("an integer", value, message);
    if (value.is_number_unsigned()) {
      const uint64_t v = value.get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<V>::max()))
        return Mismatch("an integer in range", value, message);
      out = static_cast<V>(v);
    } else {
      const int64_t v = value.get<int64_t>();
      if constexpr (std::is_unsigned_v<V>) {
        if (v < 0) return Mismatch("a non-negative integer", value, message);
        if (static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<V>::max()))
          return Mismatch("an integer in range", value, message);
      } else {
        if (v < static_cast<int64_t>(std::numeric_limits<V>::min()) ||
            v > static_cast<int64_t>(std::numeric_limits<V>::max()))
          return Mismatch("an integer in range", value, message);
      }
      out = static_cast<V>(v);
    }
    return true;
  } else if constexpr (std::is_floating_point_v<V>) {
    if (!value.is_number()) return Mismatch("a number", value, message);
    const double v = value.get<double>();
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<V>::max()))
      return Mismatch("a number in range", value, message);
    out = static_cast<V>(v);
    return true;
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (!value.is_string()) return Mismatch("a string", value, message);
    out = value.get_ref<const std::string&>();
    return true;
  } else if constexpr (IsStdVector<V>::value) {
    if (!value.is_array()) return Mismatch("an array", value, message);
    V items;
    items.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      // Each element starts from its type's defaults; a temporary also covers std::vector<bool>.
      typename V::value_type item{};
      if (!Read(item, value[i], path, message)) {
        path = JoinPath("[" + std::to_string(i) + "]", path);
        return false;
      }
      items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
  } else if constexpr (JsonRecordType<V>) {
    if (!value.is_object()) return Mismatch("an object", value, message);
    return ReadRecord(out, value, path, message);
  } else {
    static_assert(sizeof(V) == 0, "unsupported JSON field type");
    return false;
  }
}

template <JsonRecordType T>
bool JsonValueReader::ReadRecord(T& record, const nlohmann::json& object, std::string& path, std::string& message) {
  for (const auto& field : JsonFieldsOf<T>().Entries()) {
    const auto it = object.find(field.name);
    // Absent keys keep the record's default; so does an explicit null, which servers write for unset values.
    if (it == object.end() || it->is_null()) continue;
    if (!field.read(record, *it, path, message)) {
      path = JoinPath(field.name, path);
      return false;
    }
  }
  return true;
}

}  // namespace tw
