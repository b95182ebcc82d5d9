#include "platform/automation/AutomationServer.h"

// The server core: parsing, dispatch and the helpers the commands share. The commands themselves
// live beside what they serve (ObjectCommands, ComponentCommands, InputCommands, PrefsCommands,
// LogCommand and FrameCommands here; platform/ui, platform/render, ads and services elsewhere).

#include "platform/json/JsonDepth.h"

namespace tw {

namespace {
std::map<std::string, AutomationServer::GlobalHandler>& GlobalHandlers() {
  static std::map<std::string, AutomationServer::GlobalHandler> handlers;
  return handlers;
}
}  // namespace

bool AutomationServer::RegisterGlobal(const std::string& cmd, GlobalHandler handler) {
  GlobalHandlers()[cmd] = std::move(handler);
  return true;
}

AutomationServer::AutomationServer(Engine& engine, FrameDriver& driver) : engine_(engine), driver_(driver) {
  RegisterFrameCommands();
  Register("quit", [this](const Json&) {
    quit_ = true;
    engine_.RequestQuit();
    return Json(true);
  });
  for (const auto& [cmd, handler] : GlobalHandlers()) {
    Register(cmd, [this, handler](const Json& request) { return handler(engine_, request); });
  }
}

void AutomationServer::Register(const std::string& cmd, Handler handler) { handlers_[cmd] = std::move(handler); }

std::string AutomationServer::HandleLine(const std::string& line) {
  if (!JsonTextDepthWithin(line)) {
    return Json{{"id", nullptr},
                {"ok", false},
                {"error", "the request nests deeper than " + std::to_string(kMaxJsonDepth) + " levels"}}
        .dump();
  }
  Json request = Json::parse(line, nullptr, false);
  if (request.is_discarded()) return Json{{"id", nullptr}, {"ok", false}, {"error", "not JSON"}}.dump();
  return Handle(request).dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json AutomationServer::Handle(const Json& request) {
  // Copying or writing out a value recurses once per level: a deep one is refused untouched.
  if (!JsonValueDepthWithin(request)) {
    return Json{{"id", nullptr},
                {"ok", false},
                {"error", "the request nests deeper than " + std::to_string(kMaxJsonDepth) + " levels"}};
  }
  // A request is one input of the run; what it does in turn (frames, pointer events) is its own.
  InputTape::Entry taped(engine_.tape(), [&] { return "request " + request.dump(); });
  Json id = request.is_object() && request.contains("id") ? request["id"] : Json();
  try {
    if (!request.is_object()) throw AutomationError("a request must be a JSON object");
    std::string cmd = ArgOr<std::string>(request, "cmd", "");
    auto it = handlers_.find(cmd);
    if (it == handlers_.end()) throw AutomationError("unknown command \"" + cmd + "\"");
    Json result = it->second(request);
    if (!JsonValueDepthWithin(result, kMaxJsonDepth - 1)) throw AutomationError("the answer nests too deep to send");
    return Json{{"id", id}, {"ok", true}, {"result", result}};
  } catch (const std::exception& e) {
    return Json{{"id", id}, {"ok", false}, {"error", e.what()}};
  } catch (...) {
    return Json{{"id", id}, {"ok", false}, {"error", "unknown failure"}};
  }
}

Json AutomationServer::Describe(const GameObject& object) {
  Json components = Json::array();
  for (const auto& c : object.components()) {
    if (c->IsAlive()) components.push_back(c->type().name);
  }
  return Json{{"id", object.GetInstanceID()},  {"name", object.name()},
              {"path", object.Path()},         {"tag", object.tag()},
              {"active", object.activeSelf()}, {"activeInHierarchy", object.activeInHierarchy()},
              {"components", components}};
}

GameObject* AutomationServer::ObjectById(const Json& request) {
  // "object" names the target; a request that has none names it with its own "id".
  int64_t id = request.contains("object") ? Arg<int64_t>(request, "object") : Arg<int64_t>(request, "id");
  Object* o = ObjectRegistry::Get().FindByInstanceId(id);
  if (auto* g = dynamic_cast<GameObject*>(o)) return g;
  if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
  throw AutomationError("no live object has id " + std::to_string(id));
}

Component* AutomationServer::Target(Engine& engine, const Json& request) {
  std::string typeName = Arg<std::string>(request, "component");
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  if (!type) throw AutomationError("unknown component type \"" + typeName + "\"");
  // The request's own "id" never picks the target here: only "object" does.
  if (request.contains("object")) {
    Component* c = ObjectById(request)->GetComponent(*type);
    if (!c) throw AutomationError("the object has no " + typeName);
    return c;
  }
  auto all = engine.FindObjectsOfType(*type, ArgOr<bool>(request, "includeInactive", false));
  if (all.empty()) throw AutomationError("no active " + typeName + " in the loaded scenes");
  return all.front();
}

}  // namespace tw
