#pragma once
// The automation protocol: one JSON request per line ({"id", "cmd", ...}), one JSON answer per
// line ({"id", "ok": true, "result"} or {"id", "ok": false, "error"}). No request can crash the
// game. The server keeps `quit` and the commands on its frame driver; every other command lives beside
// what it serves and joins through TW_AUTOMATION_COMMAND. Main thread only; see docs/automation.md.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>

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
  // A value of the request as `T`: integers whole and within the type, floats finite and within it,
  // bools only true or false; anything else refused with the argument's name.
  template <class T>
  static T Convert(const Json& value, const char* name);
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
T AutomationServer::Convert(const Json& value, const char* name) {
  const std::string quoted = std::string("\"") + name + "\"";
  if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) throw AutomationError(quoted + " must be true or false");
    return value.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    // Whole numbers only, and only those the type holds: 2.9, true or 2^32 + 1 are refused, not cut.
    if (value.is_number_unsigned()) {
      if (value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
        throw AutomationError(quoted + " is out of range");
      }
      return static_cast<T>(value.get<uint64_t>());
    }
    if (value.is_number_integer()) {
      const int64_t v = value.get<int64_t>();
      if constexpr (std::is_unsigned_v<T>) {
        if (v < 0) throw AutomationError(quoted + " is out of range");
      } else if (v < static_cast<int64_t>(std::numeric_limits<T>::min())) {
        throw AutomationError(quoted + " is out of range");
      }
      if (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
        throw AutomationError(quoted + " is out of range");
      }
      return static_cast<T>(v);
    }
    if (value.is_number_float()) {
      const double d = value.get<double>();
      if (d != std::floor(d)) throw AutomationError(quoted + " must be a whole number");
      if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
            d <= static_cast<double>(std::numeric_limits<T>::max()))) {
        throw AutomationError(quoted + " is out of range");
      }
      return static_cast<T>(d);
    }
    throw AutomationError(quoted + " must be a whole number");
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!value.is_number()) throw AutomationError(quoted + " must be a number");
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
      throw AutomationError(quoted + " is out of range");
    }
    return static_cast<T>(d);
  } else {
    try {
      return value.get<T>();
    } catch (const std::exception&) {
      throw AutomationError(quoted + " has the wrong type");
    }
  }
}

template <class T>
T AutomationServer::Arg(const Json& request, const char* name) {
  auto it = request.find(name);
  if (it == request.end()) throw AutomationError(std::string("missing \"") + name + "\"");
  return Convert<T>(*it, name);
}

template <class T>
T AutomationServer::ArgOr(const Json& request, const char* name, T def) {
  auto it = request.find(name);
  if (it == request.end() || it->is_null()) return def;
  return Convert<T>(*it, name);
}

}  // namespace tw

#define TW_AUTOMATION_CONCAT2(a, b) a##b
#define TW_AUTOMATION_CONCAT(a, b) TW_AUTOMATION_CONCAT2(a, b)
// Adds an automation command from any library linked into the game; place in a .cpp.
#define TW_AUTOMATION_COMMAND(name, handler)                                                  \
  static const bool TW_AUTOMATION_CONCAT(tw_automation_command_, __LINE__) [[maybe_unused]] = \
      ::tw::AutomationServer::RegisterGlobal(name, handler)
