/*
 * Holds one scene object's components and runs their hooks when its place in the active hierarchy
 * changes. SetActive and AddComponent lead to the engine's RunAwake and RunEnable, and
 * RefreshActive carries a switch down the transform tree, parent before children. Hooks run in the
 * middle of these steps and may change the state being walked, so liveness and activity are read
 * again after them.
 */
#include "platform/runtime/GameObject.h"

#include "platform/log/Log.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Engine.h"

namespace tw {

GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

std::string GameObject::Path() const {
  std::string path = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

bool GameObject::activeForQueries() const {
  if (activeInHierarchy_) return true;
  // While building, activeInHierarchy_ is still false, so the answer comes from activeSelf_ of
  // this object and every ancestor.
  if (!building_ || !engine_.activatingScene_) return false;
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (!t->gameObject().activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool value) {
  if (!IsAlive() || activeSelf_ == value) return;
  activeSelf_ = value;
  // Objects still being built are activated as a whole once their scene is complete.
  if (building_) return;
  const Transform* parent = transform_.parent();
  RefreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
  if (building_) return;
  bool nowActive = parentActive && activeSelf_ && IsAlive();
  // Children take only this value from their parent, so when it is unchanged the subtree needs no
  // visit.
  if (nowActive == activeInHierarchy_) return;
  activeInHierarchy_ = nowActive;
  if (nowActive) {
    everActivated_ = true;
    // Index loop: creation hooks may add components.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
      Component* c = components_[i].get();
      if (!c->IsAlive()) continue;
      if (!c->awoken_) engine_.RunAwake(c);
      // The awake hook may have destroyed or disabled the component or switched the object off,
      // hence the fresh checks.
      if (c->IsAlive() && c->enabled_ && activeInHierarchy_ && !c->enableCalled_) engine_.RunEnable(c);
    }
  } else {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      engine_.scheduler().StopAll(*c);
      if (c->enableCalled_) engine_.RunDisable(c);
    }
  }
  // Iterates over a copy, since hooks run below may reparent children and change the live list.
  auto children = transform_.children();
  for (Transform* child : children) {
    child->gameObject().RefreshActive(activeInHierarchy_);
  }
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create) {
    Log::Error("Component type " + type.name + " can't be created");
    return nullptr;
  }
  std::unique_ptr<Component> component = type.create();
  // Owner and type are set before any hook can run. The raw pointer survives growth of
  // components_, which moves only the owning pointers.
  component->owner_ = this;
  component->type_ = &type;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  engine_.StructureChanged();
  if (activeInHierarchy_) {
    engine_.RunAwake(raw);
    if (raw->IsAlive() && raw->enabled_ && activeInHierarchy_) engine_.RunEnable(raw);
  }
  return raw;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (const auto& c : components_) {
    if (c->IsAlive() && type.isInstance && type.isInstance(c.get())) return c.get();
  }
  return nullptr;
}

bool GameObject::SendMessage(std::string_view method, const Json& arg) {
  if (!IsAlive() || !activeInHierarchy_) return false;
  // Collects references first, because an invoked method may add or destroy components; Get then
  // yields null for a destroyed one.
  std::vector<Ref<Component>> targets;
  for (const auto& c : components_) {
    if (c->IsAlive()) targets.emplace_back(c.get());
  }
  bool received = false;
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.Get();
    if (!c) continue;
    const MethodInfo* m = nullptr;
    // With an argument, a one-parameter method is preferred and a parameterless one is the
    // fallback; without one, only a parameterless method matches.
    if (!arg.is_null()) m = c->type().FindMethod(method, 1);
    if (!m) m = c->type().FindMethod(method, 0);
    if (!m) continue;
    received = true;
    std::vector<Json> args;
    if (m->arity == 1) args.push_back(arg);
    engine_.Guard(c, m->name.c_str(), [&] { m->invoke(*c, args); });
  }
  return received;
}

}  // namespace tw
