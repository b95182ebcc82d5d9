/*
 * Keeps preferences in one vector sorted by key, so that lookups can binary-search and Entries can
 * return a plain copy already in order. Keyed reads and deletes go through Find and the three
 * setters through Put, which alone inserts and so keeps the order. The two functions at the top
 * convert between PrefType and its text name.
 */
#include <algorithm>

#include "platform/prefs/PreferenceStore.h"

namespace tw {

const char* PrefTypeName(PrefType type) {
  switch (type) {
    case PrefType::Int:
      return "int";
    case PrefType::Float:
      return "float";
    case PrefType::String:
      return "string";
  }
  // Reached only by a value outside the enumerators, such as a bad cast; callers still get a
  // usable string.
  return "int";
}

// The match is exact and case-sensitive: "Int" gives nullopt.
std::optional<PrefType> ParsePrefType(const std::string& name) {
  if (name == "int") return PrefType::Int;
  if (name == "float") return PrefType::Float;
  if (name == "string") return PrefType::String;
  return std::nullopt;
}

std::vector<PrefEntry>::const_iterator MemoryPreferenceStore::Find(const std::string& key) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const PrefEntry& e, const std::string& k) { return e.key < k; });
  // lower_bound stops at the first key not less than the wanted one, so equality must be checked:
  // with "a" and "c" stored, a search for "b" lands on "c".
  return (it != entries_.end() && it->key == key) ? it : entries_.end();
}

void MemoryPreferenceStore::Put(const std::string& key, PrefValue value) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const PrefEntry& e, const std::string& k) { return e.key < k; });
  if (it != entries_.end() && it->key == key) {
    it->value = std::move(value);
  } else {
    // The lower_bound position is where the key belongs; inserting anywhere else would break the
    // binary searches.
    entries_.insert(it, PrefEntry{key, std::move(value)});
  }
}

int32_t MemoryPreferenceStore::GetInt(const std::string& key, int32_t def) const {
  auto it = Find(key);
  if (it == entries_.end()) return def;
  // Null when the entry holds another type. Nothing is converted, so a stored float 1.0 reads as
  // `def` here.
  const int32_t* v = std::get_if<int32_t>(&it->value);
  return v ? *v : def;
}

float MemoryPreferenceStore::GetFloat(const std::string& key, float def) const {
  auto it = Find(key);
  if (it == entries_.end()) return def;
  const float* v = std::get_if<float>(&it->value);
  return v ? *v : def;
}

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& def) const {
  auto it = Find(key);
  if (it == entries_.end()) return def;
  const std::string* v = std::get_if<std::string>(&it->value);
  return v ? *v : def;
}

void MemoryPreferenceStore::SetInt(const std::string& key, int32_t value) { Put(key, value); }
void MemoryPreferenceStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }
bool MemoryPreferenceStore::HasKey(const std::string& key) const { return Find(key) != entries_.end(); }

void MemoryPreferenceStore::DeleteKey(const std::string& key) {
  auto it = Find(key);
  // Erasing end() is undefined, so a missing key has to be skipped.
  if (it != entries_.end()) entries_.erase(it);
}

void MemoryPreferenceStore::DeleteAll() { entries_.clear(); }
std::vector<PrefEntry> MemoryPreferenceStore::Entries() const { return entries_; }

}  // namespace tw
