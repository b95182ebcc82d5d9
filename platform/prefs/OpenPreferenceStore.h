#pragma once
// The one call the game makes to get its preference store.

#include <filesystem>
#include <memory>

#include "platform/prefs/PreferenceStore.h"

namespace tw {

// Creates `dataDir` if needed and opens the SQLite store in it; when no file can be used there (a
// read-only folder, a full disk, an I/O error), logs an error and returns a MemoryPreferenceStore,
// holding what the file held where it can still be read, so the game still runs (without keeping
// this session's progress). The file itself is left untouched.
std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::filesystem::path& dataDir);

}  // namespace tw
