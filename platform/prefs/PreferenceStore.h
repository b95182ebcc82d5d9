#pragma once
// The persistent key/value preference store: typed values (32-bit int, float, string)
// under exact, case-sensitive keys. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tw {

enum class PrefType { Int, Float, String };

const char* PrefTypeName(PrefType type);
std::optional<PrefType> ParsePrefType(const std::string& name);

using PrefValue = std::variant<int32_t, float, std::string>;

struct PrefEntry {
  std::string key;
  PrefValue value;
  PrefType type() const { return static_cast<PrefType>(value.index()); }
};

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  // Reads return `def` when the key is missing or holds another type.
  virtual int32_t GetInt(const std::string& key, int32_t def = 0) const = 0;
  virtual float GetFloat(const std::string& key, float def = 0.0f) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& def = "") const = 0;

  // A write replaces whatever the key held, whatever its type.
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;

  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Forces everything written so far out to persistent storage.
  virtual void Save() = 0;

  // Every entry, sorted by key (for the prefs command and the automation protocol).
  virtual std::vector<PrefEntry> Entries() const = 0;
};

// A store that lives in memory only: for tests and as the fallback when no file can be used.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  int32_t GetInt(const std::string& key, int32_t def = 0) const override;
  float GetFloat(const std::string& key, float def = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& def = "") const override;
  void SetInt(const std::string& key, int32_t value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Save() override {}
  std::vector<PrefEntry> Entries() const override;

 private:
  std::vector<PrefEntry>::const_iterator Find(const std::string& key) const;
  void Put(const std::string& key, PrefValue value);

  std::vector<PrefEntry> entries_;  // sorted by key
};

}  // namespace tw
