// tidewater: the game, its headless and automation modes, and the tools for people who look
// after saves. See README.md and docs/automation.md.

#include <filesystem>
#include <iostream>
#include <string>

#include <unistd.h>

#include "app/DemoPilot.h"
#include "app/GameSetup.h"
#include "platform/automation/AutomationServer.h"
#include "platform/automation/AutomationSocket.h"
#include "platform/automation/FrameDriver.h"
#include "platform/log/Log.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PrefsCommand.h"
#include "platform/render/Screenshot.h"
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

}  // namespace

int main(int argc, char** argv) {
  CommandLine cl = ParseCommandLine(argc, argv);
  if (cl.help) {
    std::cout << Usage();
    return 0;
  }
  if (!cl.error.empty()) {
    std::cerr << "tidewater: " << cl.error << "\n" << Usage();
    return 2;
  }
  if (!cl.command.empty()) {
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

  // Where no display exists and no other mode was asked for, the autopilot plays instead of a window.
  const bool otherMode = cl.headless || cl.automation || cl.automationPort >= 0 || cl.screenshot || cl.demo;
  const bool windowed = !otherMode && WindowAvailable();
  if (!otherMode && !windowed) {
    std::printf("no display: the autopilot plays levels %s headless (tidewater --headless --demo)\n",
                cl.levels.c_str());
    cl.demo = true;
  }

  std::optional<std::pair<int, int>> demoLevels;
  std::filesystem::path freshProfile;
  if (cl.demo) {
    demoLevels = DemoPilot::ParseLevelRange(cl.levels);
    if (!demoLevels) {
      std::cerr << "tidewater: --levels wants N or A-B within 1-20, not \"" << cl.levels << "\"\n";
      return 2;
    }
    // The demo plays a new player's first session unless it is given a profile to continue.
    if (!cl.dataDir) {
      freshProfile = std::filesystem::temp_directory_path() / ("tidewater-demo-" + std::to_string(getpid()));
      std::filesystem::remove_all(freshProfile);
      cl.dataDir = freshProfile.string();
    }
  }

  std::unique_ptr<Engine> engine = CreateGameEngine(cl);
  FrameDriver driver(*engine, cl.frameSeconds);
  AutomationServer server(*engine, driver);
  const auto& build = engine->scenes().buildList();
  if (build.empty()) {
    Log::Error("Nothing to play: the build list is empty");
    return 1;
  }
  engine->scenes().LoadScene(cl.scene ? *cl.scene : build.front());

  int rc = 0;
  if (cl.screenshot) {
    // Plays headless up to the requested time, then renders that frame offscreen.
    driver.Advance(cl.screenshotAt);
    rc = RenderScreenshot(*engine, *cl.screenshot, 1280, 720) ? 0 : 1;
    if (rc == 0)
      std::printf("wrote %s at %.2f s in scene %s\n", cl.screenshot->c_str(), engine->time().unscaledTime,
                  engine->scenes().activeScene().name.c_str());
  } else if (cl.demo) {
    DemoPilot pilot(*engine, driver, std::cout);
    rc = pilot.Run(demoLevels->first, demoLevels->second);
  } else if (cl.automation && cl.automationPort < 0) {
    rc = RunAutomationOnStdin(server);
  } else if (cl.automationPort >= 0) {
    AutomationSocket socket(server);
    if (!socket.Start(cl.automationPort)) return 1;
    std::printf("automation on 127.0.0.1:%d\n", socket.port());
    std::fflush(stdout);
    driver.RunRealtime(60, nullptr, [&] { socket.Pump(); });
  } else if (windowed) {
    rc = RunWindowed(*engine, WindowOptions{});
  } else {
    // No display: the headless run prints what happens instead of failing.
    rc = RunHeadless(*engine, driver, cl.seconds);
  }
  engine->Shutdown();
  engine.reset();
  if (!freshProfile.empty()) std::filesystem::remove_all(freshProfile);
  return rc;
}
