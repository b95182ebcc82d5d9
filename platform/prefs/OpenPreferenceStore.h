#pragma once
// The one call the game makes to get its preference store.

#include <filesystem>
#include <memory>

#include "platform/prefs/PreferenceStore.h"

namespace tw {

// Creates `dataDir` if needed and opens the SQLite store in it; when not even a fresh file can be
// created there, logs an error and returns a MemoryPreferenceStore so the game still runs (without
// keeping progress past this session).
std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::filesystem::path& dataDir);

}  // namespace tw
