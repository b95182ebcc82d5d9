/*
 * Turns JSON descriptions into trees of game objects in two passes. The first creates objects and
 * components, records each object under its path of names and queues the component fields; Finish
 * then applies those fields, so they may refer to objects listed later. A template is built and
 * finished by a builder of its own before the settings, components and overrides of the
 * description that uses it are laid on top. Queued fields point into the JSON, which must
 * therefore stay unchanged until Finish has run.
 */
#include "platform/runtime/SceneBuilder.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Engine.h"

namespace tw {

namespace {

// Applies the pose and switches an object description may carry.
void ApplyObjectSettings(GameObject* object, const Json& d, const std::string& source, const std::string& path) {
  // A value of the wrong JSON type for tag, layer or active is skipped silently. A decode error
  // ends the whole block: a bad position is logged and leaves rotation and scale unapplied, while
  // the settings before it stay.
  try {
    if (auto it = d.find("tag"); it != d.end() && it->is_string()) object->SetTag(it->get<std::string>());
    if (auto it = d.find("layer"); it != d.end() && it->is_number_integer()) object->SetLayer(it->get<int>());
    if (auto it = d.find("active"); it != d.end() && it->is_boolean()) object->SetActive(it->get<bool>());
    Transform& t = object->transform();
    if (auto it = d.find("position"); it != d.end()) {
      Vector3 v;
      FieldCodec<Vector3>::Decode(*it, v, nullptr);
      t.SetLocalPosition(v);
    }
    if (auto it = d.find("rotation"); it != d.end()) {
      Quaternion q;
      FieldCodec<Quaternion>::Decode(*it, q, nullptr);
      t.SetLocalRotation(q);
    }
    if (auto it = d.find("scale"); it != d.end()) {
      Vector3 v;
      FieldCodec<Vector3>::Decode(*it, v, nullptr);
      t.SetLocalScale(v);
    }
  } catch (const FieldDecodeError& e) {
    Log::Error(source + ": object '" + path + "': " + e.what());
  }
}

}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, int sceneHandle, std::string source, std::vector<std::string> templateChain,
                           int baseDepth)
    : engine_(engine),
      sceneHandle_(sceneHandle),
      source_(std::move(source)),
      templateChain_(std::move(templateChain)),
      baseDepth_(baseDepth) {}

void SceneBuilder::Error(const std::string& path, const std::string& message) const {
  Log::Error(source_ + ": object '" + path + "': " + message);
}

GameObject* SceneBuilder::CreateObject(const Json& description, Transform* parent) {
  // Only objects made through this call enter roots_, including the root of a template used at the
  // top level. Children are left out, as activation reaches them through their root.
  GameObject* root = CreateObjectAt(description, parent, "", baseDepth_);
  if (root) roots_.push_back(root);
  return root;
}

GameObject* SceneBuilder::CreateObjectAt(const Json& d, Transform* parent, const std::string& parentPath, int depth) {
  if (!d.is_object()) {
    Error(parentPath, "an object description must be a JSON object");
    return nullptr;
  }
  std::string name = d.value("name", std::string("GameObject"));
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  // Each level is a call of its own here and in the engine's tree walks: a chain deeper than any
  // content needs is refused before it can exhaust the stack.
  if (depth >= kMaxObjectDepth) {
    Error(path, "objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                    " levels; this one and its children are left out");
    return nullptr;
  }
  if (d.contains("template")) return CreateFromTemplate(d, parent, parentPath, depth);

  GameObject* object = engine_.NewObject(name, sceneHandle_, parent);
  if (!parent) object->sceneHandle_ = sceneHandle_;
  ApplyObjectSettings(object, d, source_, path);
  // emplace keeps the first entry, so of two siblings with the same name a reference finds the one
  // listed first.
  byPath_.emplace(path, object);

  AddComponents(object, d, path);
  if (auto it = d.find("children"); it != d.end() && it->is_array()) {
    for (const Json& child : *it) CreateObjectAt(child, &object->transform(), path, depth + 1);
  }
  return object;
}

GameObject* SceneBuilder::CreateFromTemplate(const Json& d, Transform* parent, const std::string& parentPath,
                                             int depth) {
  std::string templateName = d.value("template", std::string());
  // The chain holds the templates being built around this point. With A and B in it, a request for
  // A is refused and reported as "A -> B -> A". Using one template twice side by side is fine,
  // since each use extends its own copy of the chain.
  if (std::find(templateChain_.begin(), templateChain_.end(), templateName) != templateChain_.end()) {
    std::string chain;
    for (const std::string& t : templateChain_) chain += t + " -> ";
    Error(parentPath.empty() ? templateName : parentPath + "/" + templateName,
          "template \"" + templateName + "\" includes itself (" + chain + templateName + "); left out");
    return nullptr;
  }
  const Json* doc = engine_.scenes().TemplateDocument(templateName);
  if (!doc || !doc->contains("root")) {
    Error(parentPath.empty() ? templateName : parentPath + "/" + templateName,
          "template \"" + templateName + "\" can't be used");
    return nullptr;
  }
  // References inside the template resolve inside it.
  std::vector<std::string> chain = templateChain_;
  chain.push_back(templateName);
  SceneBuilder inner(engine_, sceneHandle_, "template " + templateName, std::move(chain), depth);
  // The empty parent path makes the template's paths start at its own root, wherever it is placed.
  // Passing depth on, instead of starting at 0, makes nesting through templates count towards the
  // same limit.
  GameObject* root = inner.CreateObjectAt((*doc)["root"], parent, "", depth);
  if (!root) return nullptr;
  // The template's own fields are applied here, before any override is queued, so overrides
  // replace them and not the other way round.
  inner.Finish();
  if (auto it = d.find("name"); it != d.end() && it->is_string()) root->SetName(it->get<std::string>());
  std::string path = parentPath.empty() ? root->name() : parentPath + "/" + root->name();
  ApplyObjectSettings(root, d, source_, path);
  // Enters the template's objects in this builder's map as well, under the root's final name, so
  // the surrounding document can refer to objects that only the template describes.
  RegisterPaths(root, path);

  AddComponents(root, d, path);
  // Overrides: [{"path": "Child/Sub" (empty for the root), "type": "T", "fields": {...}}].
  if (auto it = d.find("overrides"); it != d.end() && it->is_array()) {
    for (const Json& o : *it) {
      if (!o.is_object()) continue;
      std::string sub = o.value("path", std::string());
      // This path starts below the root and leaves out its name, whereas reference paths begin
      // with the root's name.
      Transform* target = sub.empty() ? &root->transform() : root->transform().Find(sub);
      std::string typeName = o.value("type", std::string());
      const TypeInfo* type = TypeRegistry::Get().Find(typeName);
      if (!target || !type) {
        Error(path + "/" + sub, "override of \"" + typeName + "\" has no target");
        continue;
      }
      Component* c = target->gameObject().GetComponent(*type);
      if (!c) {
        Error(path + "/" + sub, "override: no component \"" + typeName + "\"");
        continue;
      }
      if (o.contains("fields") && o["fields"].is_object())
        pending_.push_back(PendingFields{c, &o["fields"], path + "/" + sub});
      if (o.contains("enabled") && o["enabled"].is_boolean()) c->enabled_ = o["enabled"].get<bool>();
    }
  }
  return root;
}

void SceneBuilder::AddComponents(GameObject* object, const Json& d, const std::string& path) {
  auto it = d.find("components");
  if (it == d.end()) return;
  if (!it->is_array()) {
    Error(path, "\"components\" must be an array");
    return;
  }
  for (const Json& cd : *it) {
    std::string typeName = cd.is_object() ? cd.value("type", std::string()) : std::string();
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type) {
      Error(path, "unknown component type \"" + typeName + "\"");
      continue;
    }
    Component* c = object->AddComponent(*type);
    if (!c) continue;
    // Written straight to the member because no hook may run while objects are being built;
    // activation follows after Finish.
    if (auto en = cd.find("enabled"); en != cd.end() && en->is_boolean()) c->enabled_ = en->get<bool>();
    if (auto fields = cd.find("fields"); fields != cd.end()) {
      if (fields->is_object()) pending_.push_back(PendingFields{c, &*fields, path});
      else Error(path, typeName + ": \"fields\" must be an object");
    }
  }
}

// Walks the live transforms instead of the JSON, so it also covers children that came from nested
// templates. A path already taken stays with its first object.
void SceneBuilder::RegisterPaths(GameObject* object, const std::string& path) {
  byPath_.emplace(path, object);
  for (Transform* child : object->transform().children()) {
    RegisterPaths(&child->gameObject(), path + "/" + child->gameObject().name());
  }
}

// Call this once everything is created. Fields are set in the order they were queued, so when two
// overrides name the same field the later one wins. The queue is emptied at the end, so calling
// again applies only what was queued since.
void SceneBuilder::Finish() {
  for (const PendingFields& p : pending_) {
    if (!p.component->IsAlive()) continue;
    const TypeInfo& type = p.component->type();
    for (const auto& [key, value] : p.fields->items()) {
      const FieldInfo* f = type.FindField(key);
      if (!f) {
        Error(p.path, "unknown field " + type.name + "." + key);
        continue;
      }
      try {
        // Passing this builder lets the setter turn a path into an object through ResolveObject. A
        // value that throws costs only its own field; the others are still applied.
        f->set(*p.component, value, this);
      } catch (const std::exception& e) {
        Error(p.path, "field " + type.name + "." + key + ": " + e.what());
      }
    }
  }
  pending_.clear();
}

// Matches the full path from a document root, such as "Dock/Boat"; "Boat" alone does not find that
// child. A value that is not a string and an unknown path both give null, without logging.
GameObject* SceneBuilder::ResolveObject(const Json& value) {
  if (!value.is_string()) return nullptr;
  auto it = byPath_.find(value.get<std::string>());
  return it == byPath_.end() ? nullptr : it->second;
}

}  // namespace tw
