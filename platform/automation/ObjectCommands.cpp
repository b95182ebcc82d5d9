// Automation commands on scenes and objects: `scenes`, `find`, `object`, `move` and `setActive`.

#include <set>

#include "platform/automation/AutomationServer.h"

namespace tw {
namespace {

using Server = AutomationServer;

// Objects below `root` (itself included) whatever their activity.
void Collect(GameObject& root, std::vector<GameObject*>& out) {
  // The parent goes in before its children, so results list each object ahead of its descendants.
  out.push_back(&root);
  for (Transform* child : root.transform().children()) Collect(child->gameObject(), out);
}

Json ScenesCommand(Engine& engine, const Json&) {
  Json loaded = Json::array();
  for (const SceneInfo& s : engine.scenes().loadedScenes()) loaded.push_back(s.name);
  return Json{{"loaded", loaded}, {"active", engine.scenes().activeScene().name}};
}

// Finds objects either by component type or by name, tag and path. When `component` is given the
// other three are not looked at; otherwise those given must all match. Inactive objects are left
// out unless asked for.
Json FindCommand(Engine& engine, const Json& r) {
  bool includeInactive = Server::ArgOr<bool>(r, "includeInactive", false);
  std::vector<GameObject*> found;
  if (r.contains("component")) {
    std::string typeName = Server::Arg<std::string>(r, "component");
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type) throw AutomationError("unknown component type \"" + typeName + "\"");
    // An object may carry several matching components. The set lets it in once, while `found`
    // keeps the order in which objects were first met.
    std::set<GameObject*> seen;
    for (Component* c : engine.FindObjectsOfType(*type, includeInactive)) {
      if (seen.insert(&c->gameObject()).second) found.push_back(&c->gameObject());
    }
  } else {
    std::string name = Server::ArgOr<std::string>(r, "name", "");
    std::string tag = Server::ArgOr<std::string>(r, "tag", "");
    std::string path = Server::ArgOr<std::string>(r, "path", "");
    // An empty string counts as not given, so a request with only "name": "" is refused rather
    // than matching every object.
    if (name.empty() && tag.empty() && path.empty()) throw AutomationError("find needs component, name, tag or path");
    std::vector<GameObject*> candidates;
    for (GameObject* root : engine.AllObjects()) {
      // Only objects without a parent start a walk, since Collect reaches the rest; starting from
      // a child too would list it twice.
      if (!root->transform().parent()) Collect(*root, candidates);
    }
    for (GameObject* g : candidates) {
      // Tests activity through the hierarchy, so an object under an inactive parent can be skipped
      // too.
      if (!includeInactive && !g->activeInHierarchy()) continue;
      if (!name.empty() && g->name() != name) continue;
      if (!tag.empty() && g->tag() != tag) continue;
      if (!path.empty() && g->Path() != path) continue;
      found.push_back(g);
    }
  }
  Json out = Json::array();
  for (GameObject* g : found) out.push_back(Server::Describe(*g));
  return out;
}

Json ObjectCommand(Engine&, const Json& r) {
  GameObject* g = Server::ObjectById(r);
  Json out = Server::Describe(*g);
  Json children = Json::array();
  // Lists direct children only; a client goes deeper by asking for a child in turn.
  for (Transform* child : g->transform().children()) children.push_back(Server::Describe(child->gameObject()));
  out["children"] = children;
  Vector3 p = g->transform().position();
  out["position"] = Json::array({p.x, p.y, p.z});
  Vector3 e = g->transform().eulerAngles();
  out["rotation"] = Json::array({e.x, e.y, e.z});
  return out;
}

// Places an object (world pose); a physics body on it jumps there at the next fixed step.
Json MoveCommand(Engine&, const Json& r) {
  GameObject* g = Server::ObjectById(r);
  auto vector = [&](const char* key) {
    const Json& v = r.at(key);
    // The size is tested before the elements, because indexing a const array past its end is
    // undefined. [1, 2] and [1, 2, "3"] both fail with the same message.
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
      throw AutomationError(std::string("\"") + key + "\" must be [x, y, z]");
    }
    return Vector3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  };
  // Either part may be sent alone, and the one left out is not set. The lambda's `at` would throw
  // on a missing key, so it is called only for keys known to be present.
  if (!r.contains("position") && !r.contains("rotation")) throw AutomationError("missing \"position\" or \"rotation\"");
  if (r.contains("position")) g->transform().SetPosition(vector("position"));
  if (r.contains("rotation")) {
    Vector3 e = vector("rotation");
    g->transform().SetRotation(Quaternion::Euler(e.x, e.y, e.z));
  }
  // Read back from the transform after the change. The rotation has passed through a quaternion,
  // so the angles can differ from those sent and still mean the same orientation.
  Vector3 p = g->transform().position();
  Vector3 e = g->transform().eulerAngles();
  return Json{{"position", Json::array({p.x, p.y, p.z})}, {"rotation", Json::array({e.x, e.y, e.z})}};
}

Json SetActiveCommand(Engine&, const Json& r) {
  GameObject* g = Server::ObjectById(r);
  g->SetActive(Server::Arg<bool>(r, "value"));
  // Described after the change, so the answer reflects the new state.
  return Server::Describe(*g);
}

}  // namespace

TW_AUTOMATION_COMMAND("scenes", ScenesCommand);
TW_AUTOMATION_COMMAND("find", FindCommand);
TW_AUTOMATION_COMMAND("object", ObjectCommand);
TW_AUTOMATION_COMMAND("move", MoveCommand);
TW_AUTOMATION_COMMAND("setActive", SetActiveCommand);

}  // namespace tw
