/*
 * Writes the stored notification schedule as tab-separated text without an engine running. The
 * arguments are checked before the store is opened, so a usage error touches no data. The schedule
 * is then parsed as a whole before the first line is printed, so an unreadable one gives an error
 * message and no partial list.
 */
#include "services/NotificationsCommand.h"

#include <ctime>

#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/sdk/notifications/LocalNotifications.h"

namespace tw {
namespace {

// One line per notification whatever its texts hold.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

// A UTC notification is formatted straight from its epoch seconds; other kinds go through the time
// zone of the machine running the tool. If that conversion fails, the text falls back to UTC and
// says so.
std::string DeliveryText(const PlatformNotification& n) {
  int64_t seconds = WallClock::SecondsOf(n.fireTime);
  if (n.fireTimeKind == NotificationClockKind::Utc)
    return CivilTime::FromSecondsSinceEpoch(seconds).ToString() + " UTC";
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return CivilTime::FromSecondsSinceEpoch(seconds).ToString() + " UTC";
  // std::tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 is January 2024.
  CivilTime local{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  return local.ToString() + " local";
}

}  // namespace

int RunNotificationsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                            std::ostream& out, std::ostream& err) {
  if (args.size() != 1 || args[0] != "list") {
    err << "notifications: " << (args.empty() ? "missing subcommand" : "unknown subcommand '" + args[0] + "'")
        << "\nusage: notifications list\n";
    return 2;
  }
  std::unique_ptr<SqlitePreferenceStore> store = SqlitePreferenceStore::Open(dataDir);
  if (!store) {
    err << "notifications: cannot open the preference file in " << dataDir.string() << "\n";
    return 1;
  }
  std::string error;
  // A store without the key reads as an empty list, which prints nothing and returns 0.
  auto list = LocalNotifications::Parse(store->GetString(LocalNotifications::kStoreKey, "[]"), &error);
  if (!list) {
    err << "notifications: the stored schedule is unreadable (" << error << ")\n";
    return 1;
  }
  for (const PlatformNotification& n : *list) {
    out << n.id << '\t' << DeliveryText(n) << '\t' << OneLine(n.group) << '\t' << OneLine(n.title) << '\t'
        << OneLine(n.text) << '\t' << (n.reschedule ? "reschedule" : "-") << '\n';
  }
  return 0;
}

}  // namespace tw
