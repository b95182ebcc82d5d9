#pragma once
// The automation protocol: one JSON request per line ({"id", "cmd", ...}), one JSON answer per
// line ({"id", "ok": true, "result"} or {"id", "ok": false, "error"}). No request can crash the
// game. The server keeps `quit` and the commands on its frame driver; every other command lives beside
// what it serves and joins through TW_AUTOMATION_COMMAND. Main thread only; see docs/automation.md.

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

  // Commands added at start-up by static registration, in this library and in any linked beside it,
  // taken by every server built afterwards: TW_AUTOMATION_COMMAND("ads.state", [](Engine&, const Json&) {...}).
  using GlobalHandler = std::function<Json(Engine& engine, const Json& request)>;
  static bool RegisterGlobal(const std::string& cmd, GlobalHandler handler);

  void Register(const std::string& cmd, Handler handler);
  Json Handle(const Json& request);
  std::string HandleLine(const std::string& line);
  bool quitRequested() const { return quit_; }

  // Helpers for command handlers.
  // An argument of the request, refused when missing or of the wrong type.
  template <class T>
  static T Arg(const Json& request, const char* name);
  // An optional argument of the request: `def` when missing or null, refused when of the wrong type.
  template <class T>
  static T ArgOr(const Json& request, const char* name, T def);
  // The object as answers show it: {id, name, path, tag, active, activeInHierarchy, components}.
  static Json Describe(const GameObject& object);
  // The object named by "object", else by the request's own "id"; a component names its object.
  static GameObject* ObjectById(const Json& request);
  // The "component" on the "object" named, else the first active one in the loaded scenes.
  static Component* Target(Engine& engine, const Json& request);

 private:
  // The commands on this server's own frame driver (step, advance, time); in FrameCommands.cpp.
  void RegisterFrameCommands();

  Engine& engine_;
  FrameDriver& driver_;
  std::map<std::string, Handler> handlers_;
  bool quit_ = false;
};

template <class T>
T AutomationServer::Arg(const Json& request, const char* name) {
  auto it = request.find(name);
  if (it == request.end()) throw AutomationError(std::string("missing \"") + name + "\"");
  try {
    return it->get<T>();
  } catch (const std::exception&) {
    throw AutomationError(std::string("\"") + name + "\" has the wrong type");
  }
}

template <class T>
T AutomationServer::ArgOr(const Json& request, const char* name, T def) {
  auto it = request.find(name);
  if (it == request.end() || it->is_null()) return def;
  try {
    return it->get<T>();
  } catch (const std::exception&) {
    throw AutomationError(std::string("\"") + name + "\" has the wrong type");
  }
}

}  // namespace tw

#define TW_AUTOMATION_CONCAT2(a, b) a##b
#define TW_AUTOMATION_CONCAT(a, b) TW_AUTOMATION_CONCAT2(a, b)
// Adds an automation command from any library linked into the game; place in a .cpp.
#define TW_AUTOMATION_COMMAND(name, handler)                                                  \
  static const bool TW_AUTOMATION_CONCAT(tw_automation_command_, __LINE__) [[maybe_unused]] = \
      ::tw::AutomationServer::RegisterGlobal(name, handler)
