#pragma once
// The implementer's settings (store identifier, version, server addresses, ad unit ids, SDK keys,
// links): one JSON file, each value overridable on the command line with --set key=value.
// Values whose keys are listed as secret are never logged in full.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class Settings {
 public:
  // Reads `file` ({"values": {...}, "secret": ["key", ...]}); a missing or bad file is logged.
  bool LoadFile(const std::filesystem::path& file);
  // "key=value": the value is parsed as JSON when it is valid JSON, else taken as text.
  bool ApplyOverride(const std::string& assignment);
  void Set(const std::string& key, nlohmann::json value);

  bool Has(const std::string& key) const { return values_.contains(key); }
  std::string GetString(const std::string& key, const std::string& def = "") const;
  double GetNumber(const std::string& key, double def = 0.0) const;
  int GetInt(const std::string& key, int def = 0) const { return static_cast<int>(GetNumber(key, def)); }
  bool GetBool(const std::string& key, bool def = false) const;
  const nlohmann::json& values() const { return values_; }

  bool IsSecret(const std::string& key) const;
  void MarkSecret(const std::string& key);
  // The value as it may be logged: secrets show their first 4 characters and a mask.
  std::string Redacted(const std::string& key) const;
  // `value` as a secret is logged: at most its first 4 characters (fewer for short values), then "****".
  static std::string Mask(std::string_view value);

 private:
  nlohmann::json values_ = nlohmann::json::object();
  std::vector<std::string> secrets_;
};

}  // namespace tw
