/*
 * Tries each source in turn and returns at the first that yields a usable value, reading the
 * environment afresh on every call. The flag, TIDEWATER_DATA_DIR and the last fallback may give a
 * relative path, which then depends on the working directory.
 */
#include "platform/prefs/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/log/Log.h"

namespace tw {
namespace {

// Copies the text, since a later setenv or putenv may invalidate the pointer getenv returns.
std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> HomeFolder() {
  if (std::optional<std::string> home = Env("HOME")) return home;
  // Services and some launchers run without HOME; the password database still knows the user.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) {
    // Copied at once: getpwuid returns static storage that a later call may overwrite.
    return std::string(entry->pw_dir);
  }
  return std::nullopt;
}

}  // namespace

std::filesystem::path ResolveDataFolder(std::optional<std::string> dataDirFlag) {
  if (dataDirFlag && !dataDirFlag->empty()) return std::filesystem::path(*dataDirFlag);
  if (std::optional<std::string> dir = Env("TIDEWATER_DATA_DIR")) return std::filesystem::path(*dir);
  if (std::optional<std::string> xdg = Env("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    return std::filesystem::path(*xdg) / "tidewater";
  }
  if (std::optional<std::string> home = HomeFolder()) {
    return std::filesystem::path(*home) / ".local" / "share" / "tidewater";
  }
  Log::Warning("prefs: no HOME and no data folder given; using ./tidewater-data");
  return std::filesystem::path("tidewater-data");
}

}  // namespace tw
