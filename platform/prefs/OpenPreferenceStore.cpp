#include "platform/prefs/OpenPreferenceStore.h"

#include "platform/log/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace tw {

std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::filesystem::path& dataDir) {
  if (std::unique_ptr<SqlitePreferenceStore> store = SqlitePreferenceStore::Open(dataDir)) return store;
  // Open has logged why; this line says what it means for the player. The file stays as it is; what
  // it holds is played on from memory when it can still be read.
  auto memory = std::make_unique<MemoryPreferenceStore>();
  std::optional<std::vector<PrefEntry>> saved = SqlitePreferenceStore::ReadOnly(dataDir);
  if (saved) {
    for (const PrefEntry& entry : *saved) {
      if (const int32_t* i = std::get_if<int32_t>(&entry.value)) memory->SetInt(entry.key, *i);
      else if (const float* f = std::get_if<float>(&entry.value)) memory->SetFloat(entry.key, *f);
      else memory->SetString(entry.key, std::get<std::string>(entry.value));
    }
  }
  Log::Error(
      "prefs: no preference file can be written in " + dataDir.string() + "; keeping preferences in memory only " +
      (saved ? "(starting from the " + std::to_string(saved->size()) + " saved)" : std::string("(starting empty)")) +
      ", progress of this session will not be kept");
  return memory;
}

}  // namespace tw
