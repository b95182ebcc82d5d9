#pragma once
// The "prefs" command line tool: look at and edit the preference file without starting the game.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace tw {

// Runs `prefs list | get KEY | set KEY int|float|string VALUE | delete KEY | reset` on the store
// in `dataDir`; `args` starts after the word "prefs". list and get print KEY<TAB>TYPE<TAB>VALUE
// lines (list sorted by key; tab, newline, carriage return and backslash escaped C-style).
// Returns 0 on success, 2 on a usage error (explained on `err`), 1 when the key is missing for
// get/delete or the store cannot be opened.
int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out,
                    std::ostream& err);

}  // namespace tw
