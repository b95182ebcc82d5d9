/*
 * Turns the program's arguments into a CommandLine, and that into an engine ready for its first
 * scene. ParseCommandLine only notes what was asked and leaves the first complaint in error for
 * the caller to print; it touches neither disk nor engine. CreateGameEngine later reads the same
 * struct to settle the folders, open the store and layer the settings, so whatever main alters in
 * it (a demo's temporary data folder, a replay's seed) has to be altered before that call.
 */
#include "app/GameSetup.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/log/Log.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/OpenPreferenceStore.h"

namespace tw {

namespace {
// Succeeds only when the number takes up the whole text: "1.5" passes, while "1.5s" stops after 3
// of 4 characters and fails. By then out has been overwritten, so callers must go by the result
// and not by the value. Text that is no number, or is out of range, makes std::stod throw and
// comes back as false.
bool ParseDouble(const std::string& text, double& out) {
  try {
    size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size();
  } catch (const std::exception&) {
    return false;
  }
}

// "WIDTHxHEIGHT", each a whole number of pixels from 1 to 16384.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  auto number = [](const std::string& digits) -> std::optional<int> {
    // Five digits at most keep std::stoi from overflowing, as it never sees more than 99999. The
    // digit test also turns away signs, spaces and a second 'x': "1280x720x2" leaves "720x2" as
    // the height.
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
      return std::nullopt;
    const int value = std::stoi(digits);
    return value >= 1 && value <= 16384 ? std::optional<int>(value) : std::nullopt;
  };
  const std::optional<int> width = number(text.substr(0, x));
  const std::optional<int> height = number(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return std::make_pair(*width, *height);
}
}  // namespace

std::string Version() { return std::string("tidewater ") + TIDEWATER_VERSION; }

// The defaults named in this text are written by hand. They repeat the initial values in
// CommandLine and the fallbacks in main (40 seconds, 1280x720), so change them together.
std::string Usage() {
  return "usage: tidewater [MODE] [OPTIONS]\n"
         "       tidewater prefs list | get KEY | set KEY TYPE VALUE | delete KEY | reset [--data-dir DIR]\n"
         "       tidewater notifications list [--data-dir DIR]\n"
         "\n"
         "Modes (the first given wins; with none, a window where a display exists, else --headless --demo):\n"
         "  --demo [--levels A-B]     the autopilot plays levels A-B (default 1-3) from a fresh profile\n"
         "                            (or --data-dir's); headless with --headless or without a display,\n"
         "                            in the window at normal speed otherwise (any key or click takes over)\n"
         "  --headless [--seconds S]  the scene chain for S seconds of game time, printed (default 40)\n"
         "  --automation              JSON requests on stdin, answers on stdout (docs/automation.md)\n"
         "  --automation-port N       the same protocol on 127.0.0.1:N (0 picks a free port)\n"
         "  --screenshot FILE --at S [--scene NAME]  renders the frame at S seconds to a PNG\n"
         "  --replay FILE             plays a recorded run back, headless, and says whether it kept step\n"
         "\n"
         "Options:\n"
         "  --record FILE             writes what makes the run (any mode, the window too) for --replay\n"
         "  --size WxH                the window's size, or the screen a headless run lays out (default 1280x720)\n"
         "  --seconds S               in a window: closes it after S seconds of real time\n"
         "  --data-dir DIR            the save folder (default $TIDEWATER_DATA_DIR, else ~/.local/share/tidewater)\n"
         "  --content DIR             the content folder (default $TIDEWATER_CONTENT_DIR, else the installed one)\n"
         "  --seed N                  every random draw of the game (default 1)\n"
         "  --dt SECONDS              the headless frame time (default 1/60)\n"
         "  --set KEY=VALUE           any value of content/settings.json, repeatable\n"
         "  --help, -h                this text\n"
         "  --version                 the version\n";
}

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine cl;
  // Takes the next word whatever it looks like, and moves the loop's own index past it because i
  // comes in by reference. With no word left it sets the error and returns nothing, so the
  // option's field keeps its default.
  auto need = [&](int& i, const char* flag) -> std::optional<std::string> {
    if (i + 1 >= argc) {
      cl.error = std::string(flag) + " needs a value";
      return std::nullopt;
    }
    return std::string(argv[++i]);
  };
  // Stops at the first error, so a later argument can't replace the message.
  for (int i = 1; i < argc && cl.error.empty(); ++i) {
    std::string a = argv[i];
    if (a == "--headless") cl.headless = true;
    else if (a == "--automation") cl.automation = true;
    else if (a == "--demo") cl.demo = true;
    else if (a == "--help" || a == "-h") cl.help = true;
    else if (a == "--version") cl.version = true;
    else if (a == "--automation-port") {
      if (auto v = need(i, "--automation-port")) {
        double port;
        // 0 is a valid port here, asking for a free one; the default of -1 is what tells
        // ChooseMode that no port was asked for.
        if (!ParseDouble(*v, port) || port < 0 || port > 65535) cl.error = "bad --automation-port";
        else cl.automationPort = static_cast<int>(port);
      }
    } else if (a == "--levels") {
      if (auto v = need(i, "--levels")) cl.levels = *v;
    } else if (a == "--data-dir") {
      if (auto v = need(i, "--data-dir")) cl.dataDir = *v;
    } else if (a == "--content") {
      if (auto v = need(i, "--content")) cl.contentDir = *v;
    } else if (a == "--seed") {
      if (auto v = need(i, "--seed")) {
        try {
          cl.seed = std::stoull(*v);
        } catch (const std::exception&) {
          cl.error = "bad --seed";
        }
      }
    } else if (a == "--dt") {
      if (auto v = need(i, "--dt")) {
        // The value is parsed straight into frameSeconds, so a refused one stays there; main exits
        // on the error before an engine is built with it.
        if (!ParseDouble(*v, cl.frameSeconds) || cl.frameSeconds <= 0 || cl.frameSeconds > 1) cl.error = "bad --dt";
      }
    } else if (a == "--seconds") {
      if (auto v = need(i, "--seconds")) {
        double seconds = 0.0;
        if (!ParseDouble(*v, seconds) || seconds < 0) cl.error = "bad --seconds";
        cl.seconds = seconds;
      }
    } else if (a == "--size") {
      if (auto v = need(i, "--size")) {
        cl.size = ParseSize(*v);
        if (!cl.size) cl.error = "--size wants WIDTHxHEIGHT within 1-16384, not \"" + *v + "\"";
      }
    } else if (a == "--set") {
      if (auto v = need(i, "--set")) cl.overrides.push_back(*v);
    } else if (a == "--screenshot") {
      if (auto v = need(i, "--screenshot")) cl.screenshot = *v;
    } else if (a == "--at") {
      if (auto v = need(i, "--at")) {
        if (!ParseDouble(*v, cl.screenshotAt) || cl.screenshotAt < 0) cl.error = "bad --at";
      }
    } else if (a == "--record") {
      if (auto v = need(i, "--record")) cl.record = *v;
    } else if (a == "--replay") {
      if (auto v = need(i, "--replay")) cl.replay = *v;
    } else if (a == "--scene") {
      if (auto v = need(i, "--scene")) cl.scene = *v;
    } else if (!cl.command.empty() && a.size() > 1 && a[0] == '-' &&
               (std::isdigit(static_cast<unsigned char>(a[1])) || a[1] == '.')) {
      // A negative number among a command's words is a value (prefs set Coins int -5), not an option.
      cl.command.push_back(a);
    } else if (!a.empty() && a[0] == '-') {
      cl.error = "unknown option " + a;
    } else {
      // An empty argument lands here too, which lets a command receive an empty string as one of
      // its words.
      cl.command.push_back(a);
    }
  }
  return cl;
}

std::filesystem::path ExecutablePath() {
  // The error_code form reports failure without throwing, so a system without /proc yields an
  // empty path and the installed folder is simply not tried.
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self;
}

std::filesystem::path ResolveContentDir(const CommandLine& cl, const std::filesystem::path& executable) {
  if (cl.contentDir) return *cl.contentDir;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("TIDEWATER_CONTENT_DIR"); env && *env) return env;
  // Installed: <prefix>/bin/tidewater beside <prefix>/share/tidewater/content.
  if (!executable.empty()) {
    // The first parent_path drops the file name and the second drops bin: /usr/bin/tidewater gives
    // /usr/share/tidewater/content.
    const std::filesystem::path installed = executable.parent_path().parent_path() / "share" / "tidewater" / "content";
    std::error_code error;
    // Asking for build.json, not just the folder, keeps an incomplete install from hiding the
    // fallback below.
    if (std::filesystem::is_regular_file(installed / "build.json", error)) return installed;
  }
  return TIDEWATER_CONTENT_DIR;
}

std::unique_ptr<Engine> CreateGameEngine(const CommandLine& cl) {
  EngineOptions options;
  options.contentDir = ResolveContentDir(cl, ExecutablePath());
  options.seed = cl.seed;
  std::filesystem::path dataDir = ResolveDataFolder(cl.dataDir);
  options.prefs = OpenPreferenceStore(dataDir);
  auto engine = std::make_unique<Engine>(std::move(options));
  // The file is loaded first so that the overrides, applied in the order given, win over it.
  engine->settings().LoadFile(engine->contentDir() / "settings.json");
  for (const std::string& o : cl.overrides) engine->settings().ApplyOverride(o);
  // Set after the overrides, so the setting names the folder the store was really opened in even
  // if --set gave another.
  engine->settings().Set("runtime.dataDir", dataDir.string());

  engine->scenes().LoadBuildList();
  Log::Info("Data folder: " + dataDir.string() + "; content: " + engine->contentDir().string() + "; seed " +
            std::to_string(cl.seed));
  return engine;
}

}  // namespace tw
