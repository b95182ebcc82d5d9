#pragma once
// The application facade game code calls: quitting, opening links, the frame cap. Main thread only.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tw {

class Application {
 public:
  // Asks the current engine's driver to stop after this frame.
  static void Quit();
  // Longest link OpenURL passes on, characters.
  static constexpr size_t kMaxUrlLength = 2048;

  // Opens an http, https or market:// link in the desktop browser (market links become their Play
  // Store web page). Other schemes, links longer than kMaxUrlLength and links holding blanks, control
  // characters, quotes or shell syntax ($ ; | < > ( ) { } ^ `) are refused and logged. False when
  // refused or the launch failed.
  static bool OpenURL(const std::string& url);
  // The address actually opened for `url`, or nullopt when its scheme is refused.
  static std::optional<std::string> DesktopUrlFor(const std::string& url);

  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static const char* platform() { return "LinuxPlayer"; }

  // Replaces the program launcher (argument vector, no shell) — tests record instead of spawning.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
  static void SetLauncher(Launcher launcher);
};

}  // namespace tw
