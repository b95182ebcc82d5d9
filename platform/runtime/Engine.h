#pragma once
// The runtime: owns every game object, runs the frame in the engine's order, and holds the
// services the static facades (Time, SceneManager, Input, PlayerPrefs, Random) read.
// One Engine is current at a time. Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/prefs/PreferenceStore.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/EngineSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/SceneSystem.h"
#include "platform/runtime/Scheduler.h"
#include "platform/runtime/Settings.h"
#include "platform/runtime/Time.h"

namespace tw {

// Base of the facilities an engine owns through GetService.
class EngineService {
 public:
  virtual ~EngineService() = default;
};

struct EngineOptions {
  std::filesystem::path contentDir;        // scenes/, templates/, settings.json
  uint64_t seed = 1;                       // every random draw of the game derives from it
  std::unique_ptr<PreferenceStore> prefs;  // a memory store when not given
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine the static facades use; set by the most recently constructed live Engine.
  static Engine& Current();
  static bool HasCurrent();

  // Runs one frame whose real duration was `realDeltaSeconds`.
  void Frame(double realDeltaSeconds);
  // Runs quit hooks, then disables and destroys every object, then saves the preference store
  // (every write made reaches the disk). Idempotent.
  void Shutdown();
  // Set by Application::Quit(); drivers stop looping when they see it.
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  // --- objects ---
  // A new, active, empty object in the active scene.
  GameObject* CreateGameObject(std::string name);
  // A copy of `original` and its hierarchy; references inside the copy point into the copy.
  // Its creation and enable hooks run inside the call.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);
  // A new instance of the template `content/templates/<name>.json`, or nullptr (logged).
  GameObject* InstantiateTemplate(const std::string& name, Transform* parent = nullptr);
  // Deferred to the end of the frame's update step (after `delaySeconds` of game time when given).
  void Destroy(GameObject* object, float delaySeconds = 0.0f);
  void Destroy(Component* component, float delaySeconds = 0.0f);
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);
  // Marks a root object (and its hierarchy) to survive replacing scene loads.
  void DontDestroyOnLoad(GameObject* object);
  bool IsMarkedDontDestroyOnLoad(const GameObject* object) const { return object->dontDestroyOnLoad_; }

  // --- queries (active objects only unless asked) ---
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // By name, or by "a/b" path from a root.
  GameObject* Find(std::string_view nameOrPath) const;
  std::vector<Component*> FindObjectsOfType(const TypeInfo& type, bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const TypeMatch& m : MatchesOf<T>()) {
      if (Qualifies(*m.component, includeInactive)) return static_cast<T*>(m.cast);
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const TypeMatch& m : MatchesOf<T>()) {
      if (Qualifies(*m.component, includeInactive)) out.push_back(static_cast<T*>(m.cast));
    }
    return out;
  }
  // Every live object, in creation order.
  std::vector<GameObject*> AllObjects() const;
  std::vector<GameObject*> RootObjects(int sceneHandle) const;

  // --- services ---
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  SceneSystem& scenes() { return scenes_; }
  InputState& input() { return input_; }
  // What comes in from outside, taped for a recording or fed from a replay.
  InputTape& tape() { return tape_; }
  Settings& settings() { return settings_; }
  PreferenceStore& prefs() { return *prefs_; }
  void SetPreferenceStore(std::unique_ptr<PreferenceStore> store) { prefs_ = std::move(store); }
  std::mt19937_64& random() { return random_; }
  uint64_t seed() const { return seed_; }
  const std::filesystem::path& contentDir() const { return contentDir_; }

  // A per-engine facility (physics world, web client, renderer...), created on first use with
  // `T(Engine&)` and destroyed with the engine after every object is gone. Main thread only.
  template <class T>
  T& GetService() {
    if (T* found = FindService<T>()) return *found;
    auto service = std::make_unique<T>(*this);
    T& ref = *service;
    services_.push_back(std::move(service));
    return ref;
  }
  // The service of type T (or derived from it), or nullptr. Components ask for theirs many times
  // a frame, so a found one is remembered by the type asked for; services are never removed
  // before the engine's teardown, which stops the remembering.
  template <class T>
  T* FindService() const {
    const std::type_index key(typeid(T));
    if (auto it = serviceByType_.find(key); it != serviceByType_.end()) return static_cast<T*>(it->second);
    for (auto& s : services_) {
      if (auto* t = dynamic_cast<T*>(s.get())) {
        if (!servicesTornDown_) serviceByType_.emplace(key, t);
        return t;
      }
    }
    return nullptr;
  }

  // Platform facilities stepped by the frame; not owned.
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  // What of the app's own covers the game, as on a phone: a screen of another activity (a
  // full-screen ad) pauses the app and takes its focus, a dialog (the consent form) takes its
  // focus. Either way game time stands still from the next frame until it is uncovered (the frame
  // runs at an applied time scale of 0; the time scale the game set is kept).
  enum class Cover { None, Dialog, Activity };

  // Application pause / focus as the window reports them (taped as "app paused|focused 0|1");
  // hooks run at the end of the frame, and a pause is followed there by a save of the preference
  // store, so that nothing written before it waits on the store's writer.
  void SetApplicationPaused(bool paused);
  void SetApplicationFocused(bool focused);
  // Covers or uncovers the game; the pause and focus hooks follow the change as above.
  void SetCover(Cover cover);
  Cover cover() const { return cover_; }
  // The pause state the hooks last heard: the app is in the background or covered by an activity.
  bool applicationPaused() const { return paused_; }
  // The window is minimised (the app is in the background), whatever covers it.
  bool inBackground() const { return background_; }

  // Runs `fn` as the handler `hook` of `component`: an exception is logged and ends that handler only.
  template <class F>
  void Guard(const Component* component, const char* hook, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      ReportHandlerError(component, hook, e.what());
    } catch (...) {
      ReportHandlerError(component, hook, "unknown exception");
    }
  }
  void ReportHandlerError(const Component* component, const char* hook, const char* what);

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneSystem;
  friend class SceneBuilder;

  enum ListKind { kFixedList = 0, kUpdateList = 1, kLateList = 2 };

  // Object construction without hooks (scene building); activated later with ActivateTree.
  GameObject* NewObject(std::string name, int sceneHandle, Transform* parent);
  void ActivateTree(GameObject* root);
  // Builds a copy of `original` that is not yet activated.
  GameObject* CopyTree(const GameObject& original, Transform* parent);
  void OnComponentEnabled(Component* c);
  void OnComponentDisabled(Component* c);
  void RunAwake(Component* c);
  void RunEnable(Component* c);
  void RunDisable(Component* c);
  void RunStartIfNeeded(Component* c);
  void AddToLists(Component* c);
  void RemoveFromLists(Component* c);
  void RunList(ListKind kind);
  void CompactLists();
  void ProcessPendingStarts();
  void ProcessDestroys();
  void DestroyObjectNow(GameObject* object);
  void DestroyComponentNow(Component* component);
  void DestroyScene(int sceneHandle, bool keepSurvivors);
  void DeliverPauseFocus();
  // Derives the pause and focus the hooks hear from the window's reports and the cover.
  void UpdatePauseFocus();
  std::vector<EngineSystem*> SystemsSnapshot() const;

  // The type queries remember, per type, every component of it in object and component order, dead
  // or inactive ones included; what they return is filtered when asked. The memory holds while no
  // object or component was added or removed since (`structureVersion_`), so a query scans the
  // objects only after the scene changed.
  struct TypeMatch {
    Component* component;
    void* cast;  // the component as the queried type
  };
  struct TypeMatches {
    uint64_t version = 0;
    std::vector<TypeMatch> matches;
  };
  template <class T>
  const std::vector<TypeMatch>& MatchesOf() const {
    TypeMatches& memory = typeMatches_[std::type_index(typeid(T))];
    if (memory.version != structureVersion_) {
      memory.matches.clear();
      for (const auto& o : objects_) {
        if (!o) continue;
        for (const auto& c : o->components_) {
          if (auto* t = dynamic_cast<T*>(c.get())) memory.matches.push_back({c.get(), t});
        }
      }
      memory.version = structureVersion_;
    }
    return memory.matches;
  }
  static bool Qualifies(const Component& c, bool includeInactive) {
    const GameObject& o = c.gameObject();
    return c.IsAlive() && o.IsAlive() && (includeInactive || o.activeForQueries());
  }
  // Moves whenever an object or component joins or leaves the engine's lists (after it left).
  void StructureChanged() { ++structureVersion_; }

  std::filesystem::path contentDir_;
  uint64_t seed_;
  std::mt19937_64 random_;
  TimeState time_;
  Scheduler scheduler_;
  SceneSystem scenes_;
  InputTape tape_;
  InputState input_;
  Settings settings_;
  std::unique_ptr<PreferenceStore> prefs_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> lists_[3];
  bool listsHaveHoles_ = false;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<GameObject>> pendingObjectDestroys_;
  std::vector<Ref<Component>> pendingComponentDestroys_;
  struct DelayedDestroy {
    double due;
    Ref<GameObject> object;
    Ref<Component> component;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::unique_ptr<GameObject>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  std::vector<EngineSystem*> systems_;
  std::vector<std::unique_ptr<EngineService>> services_;
  mutable std::unordered_map<std::type_index, void*> serviceByType_;  // FindService's memory: T* as void*
  uint64_t structureVersion_ = 1;
  mutable std::unordered_map<std::type_index, TypeMatches> typeMatches_;
  bool servicesTornDown_ = false;
  bool pauseChanged_ = false;
  bool paused_ = false;  // as the hooks hear it
  bool focusChanged_ = false;
  bool focused_ = true;        // as the hooks hear it
  bool background_ = false;    // the window is minimised
  bool windowFocused_ = true;  // the window has the focus
  Cover cover_ = Cover::None;
  bool firstFrame_ = true;
  bool activatingScene_ = false;  // a loaded scene's objects are being activated
  bool quitRequested_ = false;
  bool shutDown_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace tw
