// Automation commands on the engine's preference store: `prefs.get`, `prefs.set`, `prefs.has` and
// `prefs.delete`. They live here rather than in platform/prefs, which sits below the runtime.

#include "platform/automation/AutomationServer.h"

namespace tw {
namespace {

using Server = AutomationServer;

// A key that is not stored answers with an empty Json before `type` is examined, so a misspelt
// type raises an error only when the key exists.
Json PrefsGetCommand(Engine& engine, const Json& r) {
  std::string key = Server::Arg<std::string>(r, "key");
  std::string type = Server::ArgOr<std::string>(r, "type", "int");
  PreferenceStore& prefs = engine.prefs();
  if (!prefs.HasKey(key)) return Json();
  if (type == "int") return Json(prefs.GetInt(key));
  if (type == "float") return Json(prefs.GetFloat(key));
  if (type == "string") return Json(prefs.GetString(key));
  throw AutomationError("type must be int, float or string");
}

// Each branch reads `value` as the C++ type it is about to store, so an unknown type throws before
// anything is written. Leaving `type` out means int: key "a" with value 3 goes to SetInt.
Json PrefsSetCommand(Engine& engine, const Json& r) {
  std::string key = Server::Arg<std::string>(r, "key");
  std::string type = Server::ArgOr<std::string>(r, "type", "int");
  PreferenceStore& prefs = engine.prefs();
  if (type == "int") prefs.SetInt(key, Server::Arg<int32_t>(r, "value"));
  else if (type == "float") prefs.SetFloat(key, Server::Arg<float>(r, "value"));
  else if (type == "string") prefs.SetString(key, Server::Arg<std::string>(r, "value"));
  else throw AutomationError("type must be int, float or string");
  return Json(true);
}

Json PrefsHasCommand(Engine& engine, const Json& r) {
  return Json(engine.prefs().HasKey(Server::Arg<std::string>(r, "key")));
}

// Answers true whether or not the key was there; a caller that needs to know asks `prefs.has`
// first.
Json PrefsDeleteCommand(Engine& engine, const Json& r) {
  engine.prefs().DeleteKey(Server::Arg<std::string>(r, "key"));
  return Json(true);
}

}  // namespace

// The handlers sit in an unnamed namespace, so these lines are what ties them to their command
// names.
TW_AUTOMATION_COMMAND("prefs.get", PrefsGetCommand);
TW_AUTOMATION_COMMAND("prefs.set", PrefsSetCommand);
TW_AUTOMATION_COMMAND("prefs.has", PrefsHasCommand);
TW_AUTOMATION_COMMAND("prefs.delete", PrefsDeleteCommand);

}  // namespace tw
