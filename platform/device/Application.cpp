#include "platform/device/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/device/DeviceState.h"
#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"

extern char** environ;

namespace tw {

namespace {

// Starts the program with an argument vector (no shell). Finished earlier launches are reaped
// without blocking each time, so xdg-open processes do not linger as zombies.
bool SpawnArgv(const std::vector<std::string>& argv) {
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    Log::Error("OpenURL: cannot start " + argv[0] + ": " + std::strerror(rc));
    return false;
  }
  return true;
}

Application::Launcher& CurrentLauncher() {
  static Application::Launcher launcher = SpawnArgv;
  return launcher;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Only printable ASCII without spaces, quotes or shell syntax is passed on: nothing a browser could read as a flag
// or a second argument, and nothing a launcher script could run should it ever reach a shell.
bool Clean(const std::string& url) {
  constexpr std::string_view kRefused = "\"'\\`$;|<>(){}^";
  if (url.empty() || url[0] == '-' || url.size() > Application::kMaxUrlLength) return false;
  for (unsigned char c : url) {
    if (c <= 0x20 || c >= 0x7F || kRefused.find(static_cast<char>(c)) != std::string_view::npos) return false;
  }
  return true;
}

// A link as the log shows it: long ones cut, with their length.
std::string ForLog(const std::string& url) {
  constexpr size_t kShown = 120;
  if (url.size() <= kShown) return url;
  return url.substr(0, kShown) + "... (" + std::to_string(url.size()) + " characters)";
}

}  // namespace

std::optional<std::string> Application::DesktopUrlFor(const std::string& url) {
  if (!Clean(url)) return std::nullopt;
  std::string lower = Lower(url);
  if (lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0) {
    if (url.size() <= (lower[4] == 's' ? 8u : 7u)) return std::nullopt;
    return url;
  }
  const std::string market = "market://details?id=";
  if (lower.rfind(market, 0) == 0 && url.size() > market.size()) {
    return "https://play.google.com/store/apps/details?id=" + url.substr(market.size());
  }
  return std::nullopt;
}

bool Application::OpenURL(const std::string& url) {
  auto target = DesktopUrlFor(url);
  if (!target) {
    Log::Warning("OpenURL: refused \"" + ForLog(url) + "\" (only http, https and market://details links open)");
    return false;
  }
  Log::Info("OpenURL: " + *target);
  return CurrentLauncher()({"xdg-open", *target});
}

void Application::SetLauncher(Launcher launcher) { CurrentLauncher() = launcher ? std::move(launcher) : SpawnArgv; }

void Application::Quit() {
  if (Engine::HasCurrent()) Engine::Current().RequestQuit();
}

int Application::targetFrameRate() {
  return Engine::HasCurrent() ? DeviceState::Of(Engine::Current()).targetFrameRate : -1;
}

void Application::SetTargetFrameRate(int fps) {
  if (Engine::HasCurrent()) DeviceState::Of(Engine::Current()).targetFrameRate = fps;
}

}  // namespace tw
