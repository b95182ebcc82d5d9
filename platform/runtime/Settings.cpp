/*
 * Keeps settings as one JSON object, filled from a file, from key=value overrides and from Set.
 * Whichever writes a key last wins, so overrides must be applied after the file they are meant to
 * override. The getters convert between JSON types and fall back to the caller's default. Keys
 * marked secret are kept in a separate list, which Redacted consults before a value is shown.
 */
#include "platform/runtime/Settings.h"

#include <algorithm>
#include <fstream>

#include "platform/log/Log.h"

namespace tw {

bool Settings::LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    Log::Error("Settings file " + file.string() + " can't be read");
    return false;
  }
  // With exceptions turned off, a syntax error yields a discarded value, which the next check
  // catches before values_ is touched.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
    Log::Error("Settings file " + file.string() + " is not a settings document");
    return false;
  }
  // Merges into what is already there: keys the file does not name keep their values.
  for (auto& [key, value] : doc["values"].items()) values_[key] = value;
  if (doc.contains("secret") && doc["secret"].is_array()) {
    for (const auto& key : doc["secret"]) {
      if (key.is_string()) MarkSecret(key.get<std::string>());
    }
  }
  return true;
}

bool Settings::ApplyOverride(const std::string& assignment) {
  // Splits at the first equals sign, so the value may contain more of them: a=b=c sets a to b=c.
  auto eq = assignment.find('=');
  if (eq == std::string::npos || eq == 0) {
    Log::Error("Setting override \"" + assignment + "\" is not key=value");
    return false;
  }
  std::string key = assignment.substr(0, eq);
  std::string text = assignment.substr(eq + 1);
  // Every value is written out as JSON somewhere (logs, the protocol): text that is not UTF-8 would
  // fail there on every use, so it is refused here, once.
  try {
    (void)nlohmann::json(assignment).dump();
  } catch (const nlohmann::json::exception&) {
    // Dumps the key with replacement characters, since a strict dump would throw again on the same
    // bytes.
    Log::Error("Setting override " +
               nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
               " is not UTF-8 text; ignored");
    return false;
  }
  nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  // So id=12 stores a number, id="12" a string, and id=abc, not being JSON, the plain text.
  values_[key] = value.is_discarded() ? nlohmann::json(text) : value;
  return true;
}

void Settings::Set(const std::string& key, nlohmann::json value) { values_[key] = std::move(value); }

std::string Settings::GetString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  // Other types come back as their JSON text, for example true or 12.
  return it->is_string() ? it->get<std::string>() : it->dump();
}

double Settings::GetNumber(const std::string& key, double def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (it->is_number()) return it->get<double>();
  if (it->is_boolean()) return it->get<bool>() ? 1.0 : 0.0;
  // Strings are not parsed: a stored "5" gives the default.
  return def;
}

bool Settings::GetBool(const std::string& key, bool def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number()) return it->get<double>() != 0.0;
  // Any other string reads as false, not as the default.
  if (it->is_string()) return *it == "true" || *it == "1";
  return def;
}

bool Settings::IsSecret(const std::string& key) const {
  return std::find(secrets_.begin(), secrets_.end(), key) != secrets_.end();
}

void Settings::MarkSecret(const std::string& key) {
  if (!IsSecret(key)) secrets_.push_back(key);
}

std::string Settings::Redacted(const std::string& key) const {
  std::string value = GetString(key);
  if (!IsSecret(key)) return value;
  return Mask(value);
}

std::string Settings::Mask(std::string_view value) {
  // Shows at most a quarter of the value: 10 characters show 2, 3 show none, 16 or more show 4.
  // The fixed mask does not reveal the length.
  return std::string(value.substr(0, std::min<size_t>(4, value.size() / 4))) + "****";
}

}  // namespace tw
