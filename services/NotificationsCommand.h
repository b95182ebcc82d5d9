#pragma once
// The "notifications" command line tool: what the game has scheduled, read from the preference
// file without starting the game.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace tw {

// Runs `notifications list` on the store in `dataDir`; `args` starts after the word
// "notifications". Prints one line per scheduled notification, soonest first:
// ID<TAB>DELIVERY<TAB>CHANNEL<TAB>TITLE<TAB>BODY<TAB>FLAGS, DELIVERY being the local time for
// scene notifications and UTC for reminders ("YYYY-MM-DD HH:MM:SS local|UTC"). Returns 0 on
// success, 2 on a usage error, 1 when the store cannot be opened or its schedule is unreadable.
int RunNotificationsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                            std::ostream& out, std::ostream& err);

}  // namespace tw
