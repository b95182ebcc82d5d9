// tidewater: the game, its headless and automation modes, and the tools for people who look
// after saves. See README.md and docs/automation.md.

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/DemoPilot.h"
#include "app/GameSetup.h"
#include "app/RunRecorder.h"
#include "app/RunReplayer.h"
#include "platform/automation/AutomationServer.h"
#include "platform/automation/AutomationSocket.h"
#include "platform/automation/FrameDriver.h"
#include "platform/log/Log.h"
#include "platform/net/Reachability.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PrefsCommand.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/window/WindowDriver.h"
#include "services/NotificationsCommand.h"

namespace {

using namespace tw;

// Reads requests from standard input until it closes or a quit request; frames advance only
// when a request asks for them, so a run is deterministic.
int RunAutomationOnStdin(AutomationServer& server) {
  std::string line;
  while (!server.quitRequested() && std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::cout << server.HandleLine(line) << '\n' << std::flush;
  }
  return 0;
}

// Plays the scene chain headless for a while, printing each scene as it opens.
int RunHeadless(Engine& engine, FrameDriver& driver, double seconds) {
  std::string scene;
  double end = engine.time().unscaledTime + seconds;
  while (engine.time().unscaledTime < end && !engine.quitRequested()) {
    driver.Step(1);
    std::string now = engine.scenes().activeScene().name;
    if (now != scene) {
      scene = now;
      std::printf("[%7.2f s] scene %s\n", engine.time().unscaledTime, scene.c_str());
      std::fflush(stdout);
    }
  }
  std::printf("[%7.2f s] headless run ended in scene %s after %lld frames\n", engine.time().unscaledTime, scene.c_str(),
              static_cast<long long>(engine.time().frameCount));
  return 0;
}

// ---- The phases of main, in the order it runs them ----

// What a run plays, chosen from the options (and whether a display exists).
enum class Mode { Replay, Screenshot, Demo, WindowedDemo, AutomationOnStdin, AutomationOnSocket, Windowed, Headless };

const char* ModeName(Mode mode) {
  switch (mode) {
    case Mode::Replay:
      return "replay";
    case Mode::Screenshot:
      return "screenshot";
    case Mode::Demo:
      return "demo";
    case Mode::WindowedDemo:
      return "window-demo";
    case Mode::AutomationOnStdin:
      return "automation";
    case Mode::AutomationOnSocket:
      return "automation-port";
    case Mode::Windowed:
      return "window";
    case Mode::Headless:
      return "headless";
  }
  return "";
}

// The levels the autopilot plays, and the fresh profile it plays them in (removed when it is done;
// empty when it continues a profile it was given).
struct DemoPlan {
  std::pair<int, int> levels{0, 0};
  std::filesystem::path freshProfile;
};

// The engine and what drives it. Members are built and torn down in this order.
struct Game {
  explicit Game(const CommandLine& cl)
      : engine(CreateGameEngine(cl)), driver(*engine, cl.frameSeconds), server(*engine, driver) {}
  std::unique_ptr<Engine> engine;
  FrameDriver driver;
  AutomationServer server;
};

// Help, option errors and the save-keeping subcommands: their exit code, or nullopt when the game is to be played.
std::optional<int> AnswerWithoutPlaying(const CommandLine& cl) {
  if (cl.help) {
    std::cout << Usage();
    return 0;
  }
  if (cl.version) {
    std::cout << Version() << "\n";
    return 0;
  }
  if (!cl.error.empty()) {
    std::cerr << "tidewater: " << cl.error << "\n" << Usage();
    return 2;
  }
  if (cl.command.empty()) return std::nullopt;
  if (cl.command[0] == "prefs") {
    std::vector<std::string> args(cl.command.begin() + 1, cl.command.end());
    return RunPrefsCommand(args, ResolveDataFolder(cl.dataDir), std::cout, std::cerr);
  }
  if (cl.command[0] == "notifications") {
    std::vector<std::string> args(cl.command.begin() + 1, cl.command.end());
    return RunNotificationsCommand(args, ResolveDataFolder(cl.dataDir), std::cout, std::cerr);
  }
  std::cerr << "tidewater: unknown command " << cl.command[0] << "\n" << Usage();
  return 2;
}

// The first mode asked for wins. Where no display exists and no other mode was asked for, the
// autopilot plays instead of a window (so `cl.demo` is set).
Mode ChooseMode(CommandLine& cl) {
  if (cl.replay) return Mode::Replay;
  const bool otherMode = cl.headless || cl.automation || cl.automationPort >= 0 || cl.screenshot || cl.demo;
  const bool windowed = !otherMode && WindowAvailable();
  if (!otherMode && !windowed) {
    std::printf("no display: the autopilot plays levels %s headless (tidewater --headless --demo)\n",
                cl.levels.c_str());
    cl.demo = true;
  }
  if (cl.screenshot) return Mode::Screenshot;
  // The demo plays in the window where one can be opened and no --headless was asked for.
  if (cl.demo) return !cl.headless && !windowed && WindowAvailable() ? Mode::WindowedDemo : Mode::Demo;
  if (cl.automation && cl.automationPort < 0) return Mode::AutomationOnStdin;
  if (cl.automationPort >= 0) return Mode::AutomationOnSocket;
  if (windowed) return Mode::Windowed;
  return Mode::Headless;
}

// Reads the demo's level range and picks the data folder the store opens in: a new player's first
// session unless a profile to continue was given. False (reported) for a bad range.
bool PlanDemo(CommandLine& cl, DemoPlan& plan) {
  std::optional<std::pair<int, int>> levels = DemoPilot::ParseLevelRange(cl.levels);
  if (!levels) {
    std::cerr << "tidewater: --levels wants N or A-B within 1-20, not \"" << cl.levels << "\"\n";
    return false;
  }
  plan.levels = *levels;
  if (!cl.dataDir) {
    plan.freshProfile = std::filesystem::temp_directory_path() / ("tidewater-demo-" + std::to_string(getpid()));
    std::filesystem::remove_all(plan.freshProfile);
    cl.dataDir = plan.freshProfile.string();
  }
  return true;
}

// Loads the scene asked for, else the first of the build list; false (logged) when there is nothing to play.
bool LoadFirstScene(Game& game, const CommandLine& cl) {
  const auto& build = game.engine->scenes().buildList();
  if (build.empty()) {
    Log::Error("Nothing to play: the build list is empty");
    return false;
  }
  game.engine->scenes().LoadScene(cl.scene ? *cl.scene : build.front());
  return true;
}

// Plays headless up to the requested time, then renders that frame offscreen.
int RunScreenshot(Game& game, const CommandLine& cl) {
  game.driver.Advance(cl.screenshotAt);
  const auto [width, height] = cl.size.value_or(std::make_pair(1280, 720));
  if (!RenderScreenshot(*game.engine, *cl.screenshot, width, height)) return 1;
  std::printf("wrote %s at %.2f s in scene %s\n", cl.screenshot->c_str(), game.engine->time().unscaledTime,
              game.engine->scenes().activeScene().name.c_str());
  return 0;
}

// Serves automation requests on a loopback port in real time until a quit request. A client's first
// line carries the token written to the data folder; only the file's path is printed.
int RunAutomationOnSocket(Game& game, const CommandLine& cl) {
  AutomationSocket socket(game.server);
  if (!socket.Start(cl.automationPort, ResolveDataFolder(cl.dataDir))) return 1;
  std::printf("automation on 127.0.0.1:%d token file %s\n", socket.port(), socket.tokenFile().c_str());
  std::fflush(stdout);
  game.driver.RunRealtime(60, nullptr, [&] { socket.Pump(); });
  return 0;
}

// The window as the command line asks for it: its size, and how long it stays open.
WindowOptions WindowFor(const CommandLine& cl) {
  WindowOptions options;
  if (cl.size) std::tie(options.width, options.height) = *cl.size;
  options.maxSeconds = cl.seconds.value_or(0.0);
  return options;
}

// Plays the chosen mode to its end; returns the exit code.
int Run(Mode mode, Game& game, const CommandLine& cl, const DemoPlan& demo, RunReplayer& replayer) {
  switch (mode) {
    case Mode::Replay:
      return replayer.Run();
    case Mode::Screenshot:
      return RunScreenshot(game, cl);
    case Mode::Demo: {
      DemoPilot pilot(
          *game.engine,
          [&] {
            game.driver.Step(1);
            return false;
          },
          std::cout);
      return pilot.Run(demo.levels.first, demo.levels.second);
    }
    case Mode::WindowedDemo: {
      // The autopilot drives the window's first frames at normal speed; the player may take over.
      int rc = 0;
      WindowOptions options = WindowFor(cl);
      options.autopilot = [&](const std::function<bool()>& frame) {
        DemoPilot pilot(*game.engine, frame, std::cout, true);
        rc = pilot.Run(demo.levels.first, demo.levels.second);
      };
      const int windowRc = RunWindowed(*game.engine, options);
      return windowRc != 0 ? windowRc : rc;
    }
    case Mode::AutomationOnStdin:
      return RunAutomationOnStdin(game.server);
    case Mode::AutomationOnSocket:
      return RunAutomationOnSocket(game, cl);
    case Mode::Windowed:
      return RunWindowed(*game.engine, WindowFor(cl));
    case Mode::Headless:
      return RunHeadless(*game.engine, game.driver, cl.seconds.value_or(40.0));
  }
  return 0;
}

// Ends the game in order (quit hooks, then the engine) and removes the demo's fresh profile.
void TearDown(Game& game, const DemoPlan& demo) {
  game.engine->Shutdown();
  game.engine.reset();
  if (!demo.freshProfile.empty()) std::filesystem::remove_all(demo.freshProfile);
}

// A replay takes the recorded run's seed, frame time, settings overrides and demo levels, and a
// fresh profile of its own (the recorded store's first state is put into it). False (reported)
// for a file that holds no run.
bool PlanReplay(CommandLine& cl, RunReplayer& replayer, DemoPlan& plan) {
  std::string error;
  if (!replayer.Load(*cl.replay, error)) {
    std::cerr << "tidewater: " << error << "\n";
    return false;
  }
  const nlohmann::json& header = replayer.header();
  if (header.value("tidewater", "") != TIDEWATER_VERSION)
    std::cerr << "tidewater: " << *cl.replay << " was recorded by version " << header.value("tidewater", "?")
              << "; this is " << TIDEWATER_VERSION << "\n";
  cl.seed = header.value("seed", cl.seed);
  cl.frameSeconds = header.value("dt", cl.frameSeconds);
  cl.overrides = header.value("overrides", std::vector<std::string>{});
  if (header.contains("scene")) cl.scene = header["scene"].get<std::string>();
  cl.demo = true;  // a fresh profile, as the demo takes one
  cl.levels = header.value("levels", std::string("1"));
  return PlanDemo(cl, plan);
}

// Pins what a recording cannot carry from the outside: a reachability left to the system's probe
// is probed once and fixed for the run (and its replay).
void PinForRecording(Game& game, CommandLine& cl) {
  Settings& settings = game.engine->settings();
  if (settings.GetString("net.reachable", "auto") != "auto") return;
  const std::string pinned = std::string("net.reachable=") + (Reachability::ProbeSystem() ? "true" : "false");
  settings.ApplyOverride(pinned);
  cl.overrides.push_back(pinned);
}

// The header of a recording: what the replay must set up as this run did. Secret settings
// overrides (keys, unit ids) are left out.
nlohmann::json RecordingHeader(const Game& game, const CommandLine& cl, Mode mode) {
  std::vector<std::string> overrides;
  for (const std::string& o : cl.overrides) {
    const std::string key = o.substr(0, o.find('='));
    if (!game.engine->settings().IsSecret(key)) overrides.push_back(o);
  }
  nlohmann::json header = {{"tidewater", TIDEWATER_VERSION},
                           {"mode", ModeName(mode)},
                           {"seed", cl.seed},
                           {"dt", cl.frameSeconds},
                           {"overrides", overrides}};
  if (mode == Mode::Demo) header["levels"] = cl.levels;
  if (cl.scene) header["scene"] = *cl.scene;
  return header;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine cl = ParseCommandLine(argc, argv);
  if (std::optional<int> rc = AnswerWithoutPlaying(cl)) return *rc;
  const Mode mode = ChooseMode(cl);
  DemoPlan demo;
  RunReplayer replayer;
  if (mode == Mode::Replay && !PlanReplay(cl, replayer, demo)) return 2;
  if (mode != Mode::Replay && cl.demo && !PlanDemo(cl, demo)) return 2;
  Game game(cl);
  std::unique_ptr<RunRecorder> recorder;
  if (mode == Mode::Replay) {
    replayer.Attach(*game.engine, game.server);
  } else if (cl.record) {
    PinForRecording(game, cl);
    recorder = std::make_unique<RunRecorder>(*game.engine, *cl.record, RecordingHeader(game, cl, mode));
    if (!recorder->ok()) return 1;
  }
  // A headless run lays its UI out on the size asked for (after the recorder, which tapes it);
  // a window reports its own, and a replay takes the recorded one.
  const bool windowed = mode == Mode::Windowed || mode == Mode::WindowedDemo;
  if (cl.size && !windowed && mode != Mode::Replay)
    ScreenMetrics::Of(*game.engine).SetSize(cl.size->first, cl.size->second);
  if (!LoadFirstScene(game, cl)) return 1;
  const int rc = Run(mode, game, cl, demo, replayer);
  if (recorder) recorder->Finish();
  TearDown(game, demo);
  return rc;
}
