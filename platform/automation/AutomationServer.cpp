#include "platform/automation/AutomationServer.h"

#include <set>

#include "platform/log/Log.h"

namespace tw {

namespace {

template <class T>
T Arg(const Json& request, const char* name) {
  auto it = request.find(name);
  if (it == request.end()) throw AutomationError(std::string("missing \"") + name + "\"");
  try {
    return it->get<T>();
  } catch (const std::exception&) {
    throw AutomationError(std::string("\"") + name + "\" has the wrong type");
  }
}

template <class T>
T ArgOr(const Json& request, const char* name, T def) {
  auto it = request.find(name);
  if (it == request.end() || it->is_null()) return def;
  try {
    return it->get<T>();
  } catch (const std::exception&) {
    throw AutomationError(std::string("\"") + name + "\" has the wrong type");
  }
}

Json TimeJson(const Engine& engine) {
  const TimeState& t = engine.time();
  return Json{{"timeScale", t.timeScale},         {"time", t.time},
              {"unscaledTime", t.unscaledTime},   {"frameCount", t.frameCount},
              {"frameTime", t.unscaledDeltaTime}, {"deltaTime", t.deltaTime}};
}

// Objects below `root` (itself included) whatever their activity.
void Collect(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.transform().children()) Collect(child->gameObject(), out);
}

}  // namespace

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
  RegisterBuiltins();
  for (const auto& [cmd, handler] : GlobalHandlers()) {
    Register(cmd, [this, handler](const Json& request) { return handler(engine_, request); });
  }
}

void AutomationServer::Register(const std::string& cmd, Handler handler) { handlers_[cmd] = std::move(handler); }

std::string AutomationServer::HandleLine(const std::string& line) {
  Json request = Json::parse(line, nullptr, false);
  if (request.is_discarded()) return Json{{"id", nullptr}, {"ok", false}, {"error", "not JSON"}}.dump();
  return Handle(request).dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json AutomationServer::Handle(const Json& request) {
  Json id = request.is_object() && request.contains("id") ? request["id"] : Json();
  try {
    if (!request.is_object()) throw AutomationError("a request must be a JSON object");
    std::string cmd = ArgOr<std::string>(request, "cmd", "");
    auto it = handlers_.find(cmd);
    if (it == handlers_.end()) throw AutomationError("unknown command \"" + cmd + "\"");
    Json result = it->second(request);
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

GameObject* AutomationServer::ObjectById(const Json& request) const {
  // "object" names the target; a request that has none names it with its own "id".
  int64_t id = request.contains("object") ? Arg<int64_t>(request, "object") : Arg<int64_t>(request, "id");
  Object* o = ObjectRegistry::Get().FindByInstanceId(id);
  if (auto* g = dynamic_cast<GameObject*>(o)) return g;
  if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
  throw AutomationError("no live object has id " + std::to_string(id));
}

Component* AutomationServer::Target(const Json& request) const {
  std::string typeName = Arg<std::string>(request, "component");
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  if (!type) throw AutomationError("unknown component type \"" + typeName + "\"");
  // The request's own "id" never picks the target here: only "object" does.
  if (request.contains("object")) {
    Component* c = ObjectById(request)->GetComponent(*type);
    if (!c) throw AutomationError("the object has no " + typeName);
    return c;
  }
  auto all = engine_.FindObjectsOfType(*type, ArgOr<bool>(request, "includeInactive", false));
  if (all.empty()) throw AutomationError("no active " + typeName + " in the loaded scenes");
  return all.front();
}

void AutomationServer::RegisterBuiltins() {
  Register("step", [this](const Json& r) {
    int frames = ArgOr<int>(r, "frames", 1);
    if (frames < 0 || frames > 10'000'000) throw AutomationError("\"frames\" out of range");
    driver_.Step(frames);
    return TimeJson(engine_);
  });
  Register("advance", [this](const Json& r) {
    double seconds = Arg<double>(r, "seconds");
    if (!(seconds >= 0.0) || seconds > 86400.0) throw AutomationError("\"seconds\" out of range");
    driver_.Advance(seconds);
    return TimeJson(engine_);
  });
  Register("time", [this](const Json&) { return TimeJson(engine_); });
  Register("scenes", [this](const Json&) {
    Json loaded = Json::array();
    for (const SceneInfo& s : engine_.scenes().loadedScenes()) loaded.push_back(s.name);
    return Json{{"loaded", loaded}, {"active", engine_.scenes().activeScene().name}};
  });
  Register("find", [this](const Json& r) {
    bool includeInactive = ArgOr<bool>(r, "includeInactive", false);
    std::vector<GameObject*> found;
    if (r.contains("component")) {
      std::string typeName = Arg<std::string>(r, "component");
      const TypeInfo* type = TypeRegistry::Get().Find(typeName);
      if (!type) throw AutomationError("unknown component type \"" + typeName + "\"");
      std::set<GameObject*> seen;
      for (Component* c : engine_.FindObjectsOfType(*type, includeInactive)) {
        if (seen.insert(&c->gameObject()).second) found.push_back(&c->gameObject());
      }
    } else {
      std::string name = ArgOr<std::string>(r, "name", "");
      std::string tag = ArgOr<std::string>(r, "tag", "");
      std::string path = ArgOr<std::string>(r, "path", "");
      if (name.empty() && tag.empty() && path.empty()) throw AutomationError("find needs component, name, tag or path");
      std::vector<GameObject*> candidates;
      for (GameObject* root : engine_.AllObjects()) {
        if (!root->transform().parent()) Collect(*root, candidates);
      }
      for (GameObject* g : candidates) {
        if (!includeInactive && !g->activeInHierarchy()) continue;
        if (!name.empty() && g->name() != name) continue;
        if (!tag.empty() && g->tag() != tag) continue;
        if (!path.empty() && g->Path() != path) continue;
        found.push_back(g);
      }
    }
    Json out = Json::array();
    for (GameObject* g : found) out.push_back(Describe(*g));
    return out;
  });
  Register("object", [this](const Json& r) {
    GameObject* g = ObjectById(r);
    Json out = Describe(*g);
    Json children = Json::array();
    for (Transform* child : g->transform().children()) children.push_back(Describe(child->gameObject()));
    out["children"] = children;
    Vector3 p = g->transform().position();
    out["position"] = Json::array({p.x, p.y, p.z});
    Vector3 e = g->transform().eulerAngles();
    out["rotation"] = Json::array({e.x, e.y, e.z});
    return out;
  });
  // Places an object (world pose); a physics body on it jumps there at the next fixed step.
  Register("move", [this](const Json& r) {
    GameObject* g = ObjectById(r);
    auto vector = [&](const char* key) {
      const Json& v = r.at(key);
      if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        throw AutomationError(std::string("\"") + key + "\" must be [x, y, z]");
      }
      return Vector3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    };
    if (!r.contains("position") && !r.contains("rotation"))
      throw AutomationError("missing \"position\" or \"rotation\"");
    if (r.contains("position")) g->transform().SetPosition(vector("position"));
    if (r.contains("rotation")) {
      Vector3 e = vector("rotation");
      g->transform().SetRotation(Quaternion::Euler(e.x, e.y, e.z));
    }
    Vector3 p = g->transform().position();
    Vector3 e = g->transform().eulerAngles();
    return Json{{"position", Json::array({p.x, p.y, p.z})}, {"rotation", Json::array({e.x, e.y, e.z})}};
  });
  Register("setActive", [this](const Json& r) {
    GameObject* g = ObjectById(r);
    g->SetActive(Arg<bool>(r, "value"));
    return Describe(*g);
  });
  Register("get", [this](const Json& r) {
    Component* c = Target(r);
    std::string field = Arg<std::string>(r, "field");
    if (field == "enabled") return Json(c->enabled());
    const FieldInfo* f = c->type().FindField(field);
    if (!f) throw AutomationError("no field " + c->type().name + "." + field);
    return f->get(*c);
  });
  Register("set", [this](const Json& r) {
    Component* c = Target(r);
    std::string field = Arg<std::string>(r, "field");
    if (!r.contains("value")) throw AutomationError("missing \"value\"");
    if (field == "enabled") {
      c->SetEnabled(Arg<bool>(r, "value"));
      return Json(c->enabled());
    }
    const FieldInfo* f = c->type().FindField(field);
    if (!f) throw AutomationError("no field " + c->type().name + "." + field);
    try {
      f->set(*c, r["value"], nullptr);
    } catch (const FieldDecodeError& e) {
      throw AutomationError(c->type().name + "." + field + ": " + e.what());
    }
    return f->get(*c);
  });
  Register("call", [this](const Json& r) {
    Component* c = Target(r);
    std::string method = Arg<std::string>(r, "method");
    std::vector<Json> args;
    if (r.contains("args")) {
      if (!r["args"].is_array()) throw AutomationError("\"args\" must be an array");
      for (const Json& a : r["args"]) args.push_back(a);
    }
    const MethodInfo* m = c->type().FindMethod(method, static_cast<int>(args.size()));
    if (!m)
      throw AutomationError("no method " + c->type().name + "." + method + " taking " + std::to_string(args.size()) +
                            " arguments");
    Json result;
    std::string failure;
    engine_.Guard(c, m->name.c_str(), [&] {
      try {
        result = m->invoke(*c, args);
      } catch (const FieldDecodeError& e) {
        failure = e.what();
      }
    });
    if (!failure.empty()) throw AutomationError(failure);
    return result;
  });
  Register("click", [this](const Json& r) {
    GameObject* g = ObjectById(r);
    const TypeInfo* buttonType = TypeRegistry::Get().Find("Button");
    Component* button = buttonType ? g->GetComponent(*buttonType) : nullptr;
    if (!button) throw AutomationError("'" + g->Path() + "' has no Button");
    if (!g->activeInHierarchy()) throw AutomationError("'" + g->Path() + "' is inactive");
    const FieldInfo* interactable = button->type().FindField("interactable");
    if (!button->enabled() || (interactable && !interactable->get(*button).get<bool>())) {
      throw AutomationError("'" + g->Path() + "' is not interactable");
    }
    const MethodInfo* press = button->type().FindMethod("Press", 0);
    if (!press) throw AutomationError("Button has no Press method");
    engine_.Guard(button, "Press", [&] { press->invoke(*button, {}); });
    return Json(true);
  });
  // A held control (EventTrigger): `press` is the pointer going down on it, `release` going up.
  auto holdCommand = [this](const Json& r, const char* methodName) {
    GameObject* g = ObjectById(r);
    const TypeInfo* triggerType = TypeRegistry::Get().Find("EventTrigger");
    Component* trigger = triggerType ? g->GetComponent(*triggerType) : nullptr;
    if (!trigger) throw AutomationError("'" + g->Path() + "' has no EventTrigger");
    const MethodInfo* method = trigger->type().FindMethod(methodName, 0);
    if (!method) throw AutomationError(std::string("EventTrigger has no ") + methodName + " method");
    Json done(false);
    engine_.Guard(trigger, methodName, [&] { done = method->invoke(*trigger, {}); });
    if (done != Json(true)) {
      throw AutomationError("'" + g->Path() + "' " +
                            (std::string(methodName) == "Press" ? "is inactive or not interactable" : "is not held"));
    }
    return Json(true);
  };
  Register("press", [holdCommand](const Json& r) { return holdCommand(r, "Press"); });
  Register("release", [holdCommand](const Json& r) { return holdCommand(r, "Release"); });
  Register("text", [this](const Json& r) {
    GameObject* g = ObjectById(r);
    for (const char* typeName : {"Text", "InputField"}) {
      const TypeInfo* type = TypeRegistry::Get().Find(typeName);
      Component* c = type ? g->GetComponent(*type) : nullptr;
      const FieldInfo* f = c ? c->type().FindField("text") : nullptr;
      if (f) return f->get(*c);
    }
    throw AutomationError("'" + g->Path() + "' shows no text");
  });
  Register("key", [this](const Json& r) {
    std::string name = Arg<std::string>(r, "name");
    auto key = ParseKeyCode(name);
    if (!key) throw AutomationError("unknown key \"" + name + "\"");
    engine_.input().TapKey(*key);
    return Json(true);
  });
  Register("axis", [this](const Json& r) {
    std::string name = Arg<std::string>(r, "name");
    engine_.input().SetAxis(name, Arg<float>(r, "value"));
    return Json(engine_.input().GetAxis(name));
  });
  Register("prefs.get", [this](const Json& r) {
    std::string key = Arg<std::string>(r, "key");
    std::string type = ArgOr<std::string>(r, "type", "int");
    PreferenceStore& prefs = engine_.prefs();
    if (!prefs.HasKey(key)) return Json();
    if (type == "int") return Json(prefs.GetInt(key));
    if (type == "float") return Json(prefs.GetFloat(key));
    if (type == "string") return Json(prefs.GetString(key));
    throw AutomationError("type must be int, float or string");
  });
  Register("prefs.set", [this](const Json& r) {
    std::string key = Arg<std::string>(r, "key");
    std::string type = ArgOr<std::string>(r, "type", "int");
    PreferenceStore& prefs = engine_.prefs();
    if (type == "int") prefs.SetInt(key, Arg<int32_t>(r, "value"));
    else if (type == "float") prefs.SetFloat(key, Arg<float>(r, "value"));
    else if (type == "string") prefs.SetString(key, Arg<std::string>(r, "value"));
    else throw AutomationError("type must be int, float or string");
    return Json(true);
  });
  Register("prefs.has", [this](const Json& r) { return Json(engine_.prefs().HasKey(Arg<std::string>(r, "key"))); });
  Register("prefs.delete", [this](const Json& r) {
    engine_.prefs().DeleteKey(Arg<std::string>(r, "key"));
    return Json(true);
  });
  Register("log", [](const Json& r) {
    Json out = Json::array();
    for (const LogLine& line : Log::Since(ArgOr<uint64_t>(r, "since", 0))) {
      out.push_back(Json{{"seq", line.seq}, {"level", LogLevelName(line.level)}, {"text", line.text}});
    }
    return out;
  });
  Register("quit", [this](const Json&) {
    quit_ = true;
    engine_.RequestQuit();
    return Json(true);
  });
}

}  // namespace tw
