#pragma once
// Base of every scene behaviour. The engine calls the hooks a type overrides, in the frame order
// described in docs/runtime.md; only overridden per-frame hooks are ticked. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Coroutine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/TypeRegistry.h"

namespace tw {

class Collider;
struct Collision;
class Engine;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  // The owning object; valid for as long as this component lives.
  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const { return owner_->transform(); }
  Engine& engine() const { return owner_->engine(); }
  const TypeInfo& type() const { return *type_; }
  const std::string& name() const { return owner_->name(); }
  bool CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

  bool enabled() const { return enabled_; }
  // Switches the component's hooks on or off (enable / disable hooks run when the object is active).
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

  template <class T>
  T* GetComponent() const {
    return owner_->GetComponent<T>();
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
  }

  // --- coroutines (stop when the object is deactivated or destroyed) ---
  // Runs `routine` now up to its first wait. Refused (invalid handle, error logged) on an inactive object.
  CoroutineHandle StartCoroutine(Routine routine, std::string name = "");
  void StopCoroutine(CoroutineHandle handle);
  void StopCoroutine(std::string_view name);
  void StopAllCoroutines();

  // --- delayed calls by method name, in game time ---
  void Invoke(std::string_view method, float delaySeconds);
  void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;

  // Sends `method` to every component on this object (see GameObject::SendMessage).
  bool SendMessage(std::string_view method, const Json& arg = Json()) { return owner_->SendMessage(method, arg); }

  // --- engine hooks ---
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationFocus(bool focused) { (void)focused; }
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerStay(Collider& other) { (void)other; }
  virtual void OnTriggerExit(Collider& other) { (void)other; }
  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Scheduler;
  friend class SceneBuilder;

  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool destroyRequested_ = false;
  int listSlot_[3] = {-1, -1, -1};  // positions in the engine's fixed / update / late lists
  std::vector<CoroutineHandle> routines_;
};

// ---------------------------------------------------------------------------------------------
// GameObject's component queries, defined where Component is complete.

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Registration, defined here where the hook signatures are known.

namespace detail {
template <class T>
uint32_t HooksOf() {
  uint32_t hooks = 0;
  if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) hooks |= kHookFixedUpdate;
  if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kHookUpdate;
  if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= kHookLateUpdate;
  if (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>) hooks |= kHookPause;
  if (!std::is_same_v<decltype(&T::OnApplicationFocus), void (Component::*)(bool)>) hooks |= kHookFocus;
  if (!std::is_same_v<decltype(&T::OnApplicationQuit), void (Component::*)()>) hooks |= kHookQuit;
  return hooks;
}
}  // namespace detail

template <class T>
bool TypeRegistry::Register(std::string name) {
  static_assert(std::is_base_of_v<Component, T>, "only components are registered");
  if (const TypeInfo* existing = FindByType(typeid(T))) return existing != nullptr;
  TypeInfo& info = Insert(std::move(name), typeid(T));
  info.hooks = detail::HooksOf<T>();
  info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    info.create = [] { return std::unique_ptr<Component>(new T()); };
  }
  if constexpr (Reflectable<T>) {
    TypeBuilder<T> builder(info);
    T::Reflect(builder);
  }
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    // Defaults are read from a fresh instance, outside any engine; reference fields read as null.
    T probe;
    for (FieldInfo& f : info.fields) f.defaultValue = f.get(probe);
  }
  return true;
}

template <class T>
const TypeInfo& TypeRegistry::Of() {
  if (const TypeInfo* info = FindByType(typeid(T))) return *info;
  Register<T>(Demangle(typeid(T).name()));
  return *FindByType(typeid(T));
}

}  // namespace tw
