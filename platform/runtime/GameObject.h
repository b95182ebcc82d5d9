#pragma once
// A scene object: name, tag, active switch, components and a transform.
// Created and destroyed through the Engine; referred to across frames by Ref<GameObject>.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeRegistry.h"

namespace tw {

class Component;
class Engine;
struct SceneRecord;

class GameObject final : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Active, or part of a scene being activated that will be active once its turn comes: what
  // finds see, so that a creation hook can find objects listed later in the same scene.
  bool activeForQueries() const;
  // Switches the object on or off; children follow in the hierarchy. Runs enable / disable hooks.
  void SetActive(bool value);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return engine_; }
  // Index of the scene the object belongs to (see SceneManager).
  int sceneHandle() const { return sceneHandle_; }
  // Path of names from the root, "Canvas/Panel/Button".
  std::string Path() const;

  // --- components ---
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(TypeRegistry::Get().Of<T>()));
  }
  // Adds a component of a registered type; on an active object its creation and enable run now.
  Component* AddComponent(const TypeInfo& type);
  // The first live component of type T (or derived from it), or nullptr. Defined in Component.h.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object first, then its descendants depth-first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitHierarchy(includeInactive, [&](const GameObject& g) {
      if (!found) found = g.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitHierarchy(includeInactive, [&](const GameObject& g) {
      for (T* t : g.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
  }
  Component* GetComponent(const TypeInfo& type) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls `method` on every component of this object that has it (active objects only).
  // Returns whether any component received it.
  bool SendMessage(std::string_view method, const Json& arg = Json());

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  friend class SceneBuilder;
  template <class F>
  void VisitHierarchy(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return;
    if (!visit(*this)) return;
    for (Transform* child : transform_.children()) {
      child->gameObject().VisitHierarchy(includeInactive, visit);
    }
  }
  // Recomputes activeInHierarchy for this subtree, running hooks for what changed.
  void RefreshActive(bool parentActive);

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool everActivated_ = false;
  bool destroyRequested_ = false;
  bool dontDestroyOnLoad_ = false;
  bool building_ = false;  // created by a scene or template build that has not been activated yet
  int sceneHandle_ = 0;
  size_t engineIndex_ = 0;  // position in the engine's object list
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

}  // namespace tw
