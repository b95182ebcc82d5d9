/*
 * Runs one prefs subcommand in two stages: the arguments are fully checked and any new value
 * parsed, then the store is opened and the command carried out. Results go to `out` and
 * explanations to `err`. Commands that change something queue the change, call Save to have it
 * tried, and take their exit code from what is still pending.
 */
#include "platform/prefs/PrefsCommand.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/prefs/SqlitePreferenceStore.h"

namespace tw {
namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: prefs list\n"
    "       prefs get KEY\n"
    "       prefs set KEY int|float|string VALUE\n"
    "       prefs delete KEY\n"
    "       prefs reset\n";

// Keeps one entry on one line whatever its key or text holds.
std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      // The backslash needs escaping too: a real newline prints as \n and a literal backslash
      // followed by n as \\n, so the two stay distinct.
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string FormatValue(const PrefValue& value) {
  if (const int32_t* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) {
    // Shortest text that reads back as the same float.
    char text[64];
    // to_chars writes no terminator, so the string ends at result.ptr. The output ignores the
    // locale: 0.1f gives 0.1 everywhere.
    auto result = std::to_chars(text, text + sizeof text, *f);
    return std::string(text, result.ptr);
  }
  return Escape(std::get<std::string>(value));
}

void PrintEntry(std::ostream& out, const PrefEntry& entry) {
  // Key and text are escaped first, so the two separators are the only raw tabs on the line.
  out << Escape(entry.key) << '\t' << PrefTypeName(entry.type()) << '\t' << FormatValue(entry.value) << '\n';
}

// The whole text must be the number: "12abc" or " 12" is a mistake, not 12.
template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
  // Out-of-range numbers set ec, so 2147483648 fails as an int32_t. The end check catches trailing
  // text, and from_chars itself refuses a leading plus sign.
  if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

int Usage(std::ostream& err, const std::string& problem) {
  err << "prefs: " << problem << "\n" << kUsageText;
  return kUsage;
}

bool Arity(const std::vector<std::string>& args, size_t count) { return args.size() == count; }

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out,
                    std::ostream& err) {
  if (args.empty()) return Usage(err, "missing subcommand");
  const std::string& command = args[0];

  // Everything is checked before the store is opened, so a typo never creates or touches a file.
  std::optional<PrefValue> newValue;
  if (command == "list" || command == "reset") {
    if (!Arity(args, 1)) return Usage(err, command + " takes no arguments");
  } else if (command == "get" || command == "delete") {
    if (!Arity(args, 2)) return Usage(err, command + " takes one KEY");
  } else if (command == "set") {
    if (!Arity(args, 4)) return Usage(err, "set takes KEY TYPE VALUE");
    std::optional<PrefType> type = ParsePrefType(args[2]);
    if (!type) return Usage(err, "unknown type '" + args[2] + "' (int, float or string)");
    const std::string& text = args[3];
    switch (*type) {
      case PrefType::Int:
        // A failed parse leaves newValue empty, which is reported once after the switch.
        if (auto v = ParseNumber<int32_t>(text)) newValue = *v;
        break;
      case PrefType::Float:
        if (auto v = ParseNumber<float>(text)) newValue = *v;
        break;
      case PrefType::String:
        // Any text is a valid string, the empty one included.
        newValue = text;
        break;
    }
    if (!newValue) return Usage(err, "'" + text + "' is not a valid " + args[2]);
  } else {
    return Usage(err, "unknown subcommand '" + command + "'");
  }

  // Even list and get use the full Open, which creates a missing folder and file and moves a
  // damaged file aside.
  std::unique_ptr<SqlitePreferenceStore> store = SqlitePreferenceStore::Open(dataDir);
  if (!store) {
    err << "prefs: cannot open the preference file in " << dataDir.string() << "\n";
    return kFailed;
  }

  if (command == "list") {
    for (const PrefEntry& entry : store->Entries()) PrintEntry(out, entry);
    return kOk;
  }
  if (command == "reset") {
    store->DeleteAll();
    store->Save();
    // Save returns nothing, so the pending count decides the exit code: a change that could not be
    // written gives 1.
    return store->PendingWrites() == 0 ? kOk : kFailed;
  }
  const std::string& key = args[1];
  if (command == "set") {
    // The alternative held picks the setter, so TYPE decides what is stored: "set k float 1"
    // stores a float.
    if (const int32_t* i = std::get_if<int32_t>(&*newValue)) store->SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&*newValue)) store->SetFloat(key, *f);
    else store->SetString(key, std::get<std::string>(*newValue));
    store->Save();
    return store->PendingWrites() == 0 ? kOk : kFailed;
  }
  // Only get and delete come this far, and both need an existing key.
  if (!store->HasKey(key)) {
    err << "prefs: no key '" << Escape(key) << "'\n";
    return kFailed;
  }
  if (command == "get") {
    // Entries carries the type along with the value; the typed getters would need the type known
    // beforehand.
    for (const PrefEntry& entry : store->Entries()) {
      if (entry.key == key) PrintEntry(out, entry);
    }
    return kOk;
  }
  store->DeleteKey(key);
  store->Save();
  return store->PendingWrites() == 0 ? kOk : kFailed;
}

}  // namespace tw
