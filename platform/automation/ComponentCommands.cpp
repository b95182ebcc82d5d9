// Automation commands on components through their registered fields and methods: `get`, `set` and
// `call`; the component is the one AutomationServer::Target names.

#include "platform/automation/AutomationServer.h"

namespace tw {
namespace {

using Server = AutomationServer;

Json GetCommand(Engine& engine, const Json& r) {
  Component* c = Server::Target(engine, r);
  std::string field = Server::Arg<std::string>(r, "field");
  // `enabled` is answered before the registered fields are searched, so a registered field of that
  // name would not be reached.
  if (field == "enabled") return Json(c->enabled());
  const FieldInfo* f = c->type().FindField(field);
  if (!f) throw AutomationError("no field " + c->type().name + "." + field);
  return f->get(*c);
}

Json SetCommand(Engine& engine, const Json& r) {
  Component* c = Server::Target(engine, r);
  std::string field = Server::Arg<std::string>(r, "field");
  // Checked first because indexing a const Json with a missing key is undefined.
  if (!r.contains("value")) throw AutomationError("missing \"value\"");
  if (field == "enabled") {
    c->SetEnabled(Server::Arg<bool>(r, "value"));
    return Json(c->enabled());
  }
  const FieldInfo* f = c->type().FindField(field);
  if (!f) throw AutomationError("no field " + c->type().name + "." + field);
  try {
    f->set(*c, r["value"], nullptr);
  } catch (const FieldDecodeError& e) {
    // Bad values come back as an AutomationError that names the type and field.
    throw AutomationError(c->type().name + "." + field + ": " + e.what());
  }
  // Reads the field back, so the client sees what the component now holds, not an echo of what it
  // sent.
  return f->get(*c);
}

Json CallCommand(Engine& engine, const Json& r) {
  Component* c = Server::Target(engine, r);
  std::string method = Server::Arg<std::string>(r, "method");
  std::vector<Json> args;
  if (r.contains("args")) {
    if (!r["args"].is_array()) throw AutomationError("\"args\" must be an array");
    for (const Json& a : r["args"]) args.push_back(a);
  }
  // The argument count is part of the lookup: a missing `args` looks for the method taking none,
  // and [1, 2] for the one taking two.
  const MethodInfo* m = c->type().FindMethod(method, static_cast<int>(args.size()));
  if (!m)
    throw AutomationError("no method " + c->type().name + "." + method + " taking " + std::to_string(args.size()) +
                          " arguments");
  Json result;
  // A decode error is caught inside the guarded callback and carried out as text, then thrown once
  // Guard has returned. `result` stays null unless invoke returns a value.
  std::string failure;
  engine.Guard(c, m->name.c_str(), [&] {
    try {
      result = m->invoke(*c, args);
    } catch (const FieldDecodeError& e) {
      failure = e.what();
    }
  });
  if (!failure.empty()) throw AutomationError(failure);
  return result;
}

}  // namespace

TW_AUTOMATION_COMMAND("get", GetCommand);
TW_AUTOMATION_COMMAND("set", SetCommand);
TW_AUTOMATION_COMMAND("call", CallCommand);

}  // namespace tw
