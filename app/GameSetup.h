#pragma once
// Builds the engine the way every entry point needs it: content folder, settings with their
// command-line overrides, the build list, the preference store in the data folder, the seed.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/Engine.h"

namespace tw {

struct CommandLine {
  bool headless = false;
  bool automation = false;
  int automationPort = -1;
  bool demo = false;
  std::string levels = "1-3";
  std::optional<std::string> dataDir;
  std::optional<std::string> contentDir;
  uint64_t seed = 1;
  double frameSeconds = 1.0 / 60.0;
  // --seconds: the headless run's game time without automation or demo (default 40); in a window,
  // the real time after which it closes (default: until quit).
  std::optional<double> seconds;
  // --size WxH: the window's size, or the screen a headless run lays its UI out on (default 1280 x 720).
  std::optional<std::pair<int, int>> size;
  std::vector<std::string> overrides;
  std::optional<std::string> screenshot;
  double screenshotAt = 2.0;
  std::optional<std::string> scene;
  std::optional<std::string> record;  // --record FILE
  std::optional<std::string> replay;  // --replay FILE
  std::vector<std::string> command;   // a subcommand such as "prefs list"
  bool help = false;
  bool version = false;
  std::string error;
};

CommandLine ParseCommandLine(int argc, char** argv);
std::string Usage();
// "tidewater" and the build's version.
std::string Version();

// The running executable (from /proc/self/exe), or empty.
std::filesystem::path ExecutablePath();
// The content folder, first match wins: --content, $TIDEWATER_CONTENT_DIR, share/tidewater/content
// beside the executable's bin/ folder (an installed game), the source tree's content (a build tree).
std::filesystem::path ResolveContentDir(const CommandLine& cl, const std::filesystem::path& executable);

// The engine with settings, build list and preference store ready; the first scene not yet loaded.
std::unique_ptr<Engine> CreateGameEngine(const CommandLine& cl);

}  // namespace tw
