#include "platform/prefs/OpenPreferenceStore.h"

#include "platform/log/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace tw {

std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::filesystem::path& dataDir) {
  if (std::unique_ptr<SqlitePreferenceStore> store = SqlitePreferenceStore::Open(dataDir)) return store;
  // Open has logged why; this line says what it means for the player.
  Log::Error("prefs: no preference file can be used in " + dataDir.string() +
             "; keeping preferences in memory only, progress will not survive this session");
  return std::make_unique<MemoryPreferenceStore>();
}

}  // namespace tw
