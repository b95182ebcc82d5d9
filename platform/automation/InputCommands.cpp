// Automation commands on the engine's input: `key` (one frame's key press) and `axis` (a virtual axis).

#include "platform/automation/AutomationServer.h"

namespace tw {
namespace {

using Server = AutomationServer;

Json KeyCommand(Engine& engine, const Json& r) {
  std::string name = Server::Arg<std::string>(r, "name");
  auto key = ParseKeyCode(name);
  if (!key) throw AutomationError("unknown key \"" + name + "\"");
  engine.input().TapKey(*key);
  return Json(true);
}

Json AxisCommand(Engine& engine, const Json& r) {
  std::string name = Server::Arg<std::string>(r, "name");
  engine.input().SetAxis(name, Server::Arg<float>(r, "value"));
  return Json(engine.input().GetAxis(name));
}

}  // namespace

TW_AUTOMATION_COMMAND("key", KeyCommand);
TW_AUTOMATION_COMMAND("axis", AxisCommand);

}  // namespace tw
