#pragma once
// The automation protocol: one JSON request per line ({"id", "cmd", ...}), one JSON answer per
// line ({"id", "ok": true, "result"} or {"id", "ok": false, "error"}). No request can crash the
// game. Later facilities add their commands with Register. Main thread only; see docs/automation.md.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/automation/FrameDriver.h"
#include "platform/runtime/Engine.h"

namespace tw {

// Thrown by a command handler for a request it refuses; becomes {"ok": false, "error": what}.
class AutomationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AutomationServer {
 public:
  using Handler = std::function<Json(const Json& request)>;

  AutomationServer(Engine& engine, FrameDriver& driver);

  // Commands that facilities outside this library add at start-up (static registration), taken
  // by every server built afterwards: TW_AUTOMATION_COMMAND("ads.state", [](Engine&, const Json&) {...}).
  using GlobalHandler = std::function<Json(Engine& engine, const Json& request)>;
  static bool RegisterGlobal(const std::string& cmd, GlobalHandler handler);

  void Register(const std::string& cmd, Handler handler);
  Json Handle(const Json& request);
  std::string HandleLine(const std::string& line);
  bool quitRequested() const { return quit_; }

  // Helpers for command handlers.
  static Json Describe(const GameObject& object);
  GameObject* ObjectById(const Json& request) const;
  Component* Target(const Json& request) const;

 private:
  void RegisterBuiltins();

  Engine& engine_;
  FrameDriver& driver_;
  std::map<std::string, Handler> handlers_;
  bool quit_ = false;
};

}  // namespace tw

#define TW_AUTOMATION_CONCAT2(a, b) a##b
#define TW_AUTOMATION_CONCAT(a, b) TW_AUTOMATION_CONCAT2(a, b)
// Adds an automation command from any library linked into the game; place in a .cpp.
#define TW_AUTOMATION_COMMAND(name, handler)                                                  \
  static const bool TW_AUTOMATION_CONCAT(tw_automation_command_, __LINE__) [[maybe_unused]] = \
      ::tw::AutomationServer::RegisterGlobal(name, handler)
