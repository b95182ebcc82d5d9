/*
 * Drives one running game: it owns the object list, advances time and runs each frame's steps in a
 * fixed order. Components enter through RunEnable, which puts them in the per-hook lists and the
 * start queue; RunList and ProcessPendingStarts then call them, and exceptions thrown by those
 * hooks are logged rather than passed on. Removal during a frame leaves null holes in the lists,
 * and destroyed objects and components move to the dead lists, so indices and raw pointers in use
 * stay valid until Frame compacts and frees at its end. New hierarchies are built completely
 * without hooks first and then switched on by ActivateTree. Pause, focus and deferred destruction
 * are recorded when requested and take effect at their own point in the frame.
 */
#include "platform/runtime/Engine.h"

#include <algorithm>
#include <map>

#include "platform/log/Log.h"
#include "platform/runtime/SceneBuilder.h"

namespace tw {

namespace {
// Head of a chain of nested engines: each engine remembers the one it replaced in previous_ and
// puts it back when destroyed, which assumes that engines end in reverse order of construction.
Engine* gCurrent = nullptr;

// Maps references of an original hierarchy onto its copy.
class CopyResolver final : public RefResolver {
 public:
  // Filled by CopyTree, one entry per copied object, before any field is resolved through it.
  std::map<const GameObject*, GameObject*> map;
  // Yields the copy of the object whose instance id is in the value. When A with child B is
  // copied, a reference to B gives B's copy, while one to an unrelated C is not in the map and
  // gives nullptr. An id that finds no live GameObject also ends at nullptr, because the map never
  // has a null key.
  GameObject* ResolveObject(const Json& value) override {
    if (!value.is_object() || !value.contains("id")) return nullptr;
    auto* g = dynamic_cast<GameObject*>(ObjectRegistry::Get().FindByInstanceId(value["id"].get<int64_t>()));
    auto it = map.find(g);
    return it == map.end() ? nullptr : it->second;
  }
};
}  // namespace

Engine& Engine::Current() {
  if (!gCurrent) throw MissingReferenceError("no engine is running");
  return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

Engine::Engine(EngineOptions options)
    : contentDir_(options.contentDir),
      seed_(options.seed),
      random_(options.seed),
      scheduler_(*this),
      scenes_(*this),
      prefs_(options.prefs ? std::move(options.prefs) : std::make_unique<MemoryPreferenceStore>()) {
  // Attached before the engine becomes current, so input read through the static facades already
  // has its tape.
  input_.AttachTape(&tape_);
  previous_ = gCurrent;
  gCurrent = this;
}

Engine::~Engine() {
  Shutdown();
  // Services go last, newest first: objects' destroy hooks may still have used them. A service
  // going away may still look up another, so nothing is remembered from here on.
  servicesTornDown_ = true;
  serviceByType_.clear();
  while (!services_.empty()) services_.pop_back();
  // Restored last, so Engine::Current() still names this engine while destroy hooks and service
  // destructors run.
  gCurrent = previous_;
}

void Engine::Shutdown() {
  if (shutDown_) return;
  // Set before any hook runs, so a quit or destroy hook that calls Shutdown again returns at once,
  // as does the destructor after an explicit Shutdown.
  shutDown_ = true;
  // All quit hooks run before the first object is destroyed, so each of them still finds the other
  // objects in place.
  for (GameObject* o : AllObjects()) {
    for (const auto& c : o->components_) {
      if (c->IsAlive() && (c->type_->hooks & kHookQuit))
        Guard(c.get(), "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    }
  }
  // Only roots are destroyed here, since DestroyObjectNow takes their children along. The list is
  // a snapshot; an object that an earlier destroy hook removed is still in deadObjects_, which is
  // why asking it IsAlive() is valid.
  for (GameObject* o : AllObjects()) {
    if (o->IsAlive() && !o->transform_.parent()) DestroyObjectNow(o);
  }
  deadComponents_.clear();
  deadObjects_.clear();
  objects_.clear();
  StructureChanged();
  // Quit and destroy hooks may have written: on a phone the process may be gone right after.
  prefs_->Save();
}

void Engine::ReportHandlerError(const Component* component, const char* hook, const char* what) {
  // With no component, or one without an owner, only the hook's name is logged, because there is
  // no object path to give.
  std::string where = component && component->owner_
                          ? component->type_->name + "." + hook + " on '" + component->owner_->Path() + "'"
                          : std::string(hook);
  Log::Error("Exception in " + where + ": " + what);
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::Frame(double realDeltaSeconds) {
  TimeState& t = time_;
  realDeltaSeconds = std::max(0.0, realDeltaSeconds);
  // A covered game stands still; the scale the game set is kept for when it is uncovered.
  t.appliedTimeScale = cover_ == Cover::None ? t.timeScale : 0.0f;
  // The cap is never below one fixed step, so a long frame can always cover at least one step.
  // With a cap of 0.25, a 2-second hitch moves game time by 0.25 at scale 1, while
  // realtimeSinceStartup below still gains the full 2.
  float cap = std::max(t.maximumDeltaTime, t.fixedDeltaTime);
  float frameDelta = std::min(static_cast<float>(realDeltaSeconds), cap);
  t.unscaledDeltaTime = frameDelta;
  t.deltaTime = frameDelta * t.appliedTimeScale;
  t.time += t.deltaTime;
  t.unscaledTime += frameDelta;
  t.realtimeSinceStartup += realDeltaSeconds;
  ++t.frameCount;
  // The tape gets the real duration, with negatives already raised to 0 but before the cap.
  tape_.BeginFrame(t.frameCount, realDeltaSeconds);

  scheduler_.BeginFrame();
  for (EngineSystem* s : SystemsSnapshot()) s->BeginFrame();
  scenes_.Process();

  // 1. Pending initialisation.
  ProcessPendingStarts();

  // 2. Fixed steps from the accumulated scaled time.
  while (t.appliedTimeScale > 0.0f && t.fixedTime + t.fixedDeltaTime <= t.time + 1e-6) {
    // Each pass uses up one fixed step and leaves the remainder for later frames. With a step of
    // 0.02, fixedTime 0 and time 0.05, it runs at 0.02 and 0.04 and keeps 0.01. The small
    // tolerance in the condition stops rounding from pushing a step that is just due into the next
    // frame.
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    RunList(kFixedList);
    for (EngineSystem* s : SystemsSnapshot()) s->FixedStep(t.fixedDeltaTime);
    // Runs after the systems' FixedStep, so routines waiting for the fixed step see its results.
    scheduler_.RunAfterFixedStep();
    t.inFixedStep = false;
  }

  // 3. Input.
  input_.BeginFrame();
  // Polling is switched on only around the PollInput calls, so the tape can tell what systems poll
  // from what arrives at other times.
  tape_.SetPolling(true);
  for (EngineSystem* s : SystemsSnapshot()) s->PollInput();
  tape_.SetPolling(false);

  // 4. Updates, coroutines and delayed calls, late updates.
  RunList(kUpdateList);
  // Sits between Update and LateUpdate: a resumed routine sees this frame's updates, and late
  // updates see what the routine changed.
  scheduler_.RunUpdateStep();
  RunList(kLateList);

  // 5. Destroys take effect.
  ProcessDestroys();

  // 6. Rendering.
  for (EngineSystem* s : SystemsSnapshot()) s->Render();

  // 7. End of frame.
  scheduler_.RunEndOfFrame();

  // 8. Pause and focus.
  DeliverPauseFocus();

  // Compacting waits until here because RunList walks the lists by index; closing holes during a
  // walk would shift entries under it and skip some.
  CompactLists();
  // Frees what was destroyed during the frame. Until this point, raw pointers held by loops and
  // snapshots still refer to existing memory, even though the object reports itself dead.
  deadComponents_.clear();
  deadObjects_.clear();
  for (EngineSystem* s : SystemsSnapshot()) s->EndFrame();
  tape_.EndFrame();
}

void Engine::RunList(ListKind kind) {
  static const char* const kNames[] = {"FixedUpdate", "Update", "LateUpdate"};
  std::vector<Component*>& list = lists_[kind];
  // Index loop: components enabled during the step are appended and run in it.
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c) continue;
    // A component enabled after ProcessPendingStarts ran still gets its Start before its first
    // update of any kind.
    RunStartIfNeeded(c);
    // Read again because Start may have disabled or destroyed the component, in which case
    // RemoveFromLists has set this slot to null.
    c = list[i];
    if (!c) continue;
    try {
      switch (kind) {
        case kFixedList:
          c->FixedUpdate();
          break;
        case kUpdateList:
          c->Update();
          break;
        case kLateList:
          c->LateUpdate();
          break;
      }
    } catch (const std::exception& e) {
      ReportHandlerError(c, kNames[kind], e.what());
    } catch (...) {
      ReportHandlerError(c, kNames[kind], "unknown exception");
    }
  }
}

void Engine::ProcessPendingStarts() {
  // Start may enable further components, which queue up in the emptied pendingStarts_ and form the
  // next batch. Script order therefore holds within a batch, not across batches.
  while (!pendingStarts_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStarts_);
    // Script order first; otherwise the order components became enabled in.
    std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
      const Component* ca = a.Get();
      const Component* cb = b.Get();
      // A reference whose component has died sorts as order 0 and is skipped in the loop below.
      return (ca ? ca->type_->executionOrder : 0) < (cb ? cb->type_->executionOrder : 0);
    });
    for (const Ref<Component>& ref : batch) {
      if (Component* c = ref.Get()) RunStartIfNeeded(c);
    }
  }
}

void Engine::RunStartIfNeeded(Component* c) {
  // A component disabled before its Start is passed over here and queued again by its next
  // RunEnable. One that was enabled twice before starting sits in the queue twice, and started_
  // turns the second entry into a no-op.
  if (c->started_ || !c->enableCalled_) return;
  // Set before the call, so a Start that throws is not tried again every frame.
  c->started_ = true;
  Guard(c, "Start", [&] { c->Start(); });
}

void Engine::CompactLists() {
  if (listsHaveHoles_) {
    for (int k = 0; k < 3; ++k) {
      std::vector<Component*>& list = lists_[k];
      size_t out = 0;
      for (Component* c : list) {
        if (!c) continue;
        // The stored slot must follow the move, because RemoveFromLists clears by slot. [A, null,
        // B] becomes [A, B], and B's slot goes from 2 to 1.
        c->listSlot_[k] = static_cast<int>(out);
        list[out++] = c;
      }
      list.resize(out);
    }
    listsHaveHoles_ = false;
  }
  if (std::find(objects_.begin(), objects_.end(), nullptr) != objects_.end()) {
    size_t out = 0;
    for (auto& o : objects_) {
      if (!o) continue;
      // DestroyObjectNow finds the object through this index, so it is kept equal to the position.
      // Order is preserved, which keeps queries in creation order.
      o->engineIndex_ = out;
      objects_[out++] = std::move(o);
    }
    objects_.resize(out);
  }
}

void Engine::DeliverPauseFocus() {
  // The first frame delivers the pause state even if it never changed; focus is delivered only on
  // a change.
  bool deliverPause = pauseChanged_ || firstFrame_;
  bool deliverFocus = focusChanged_;
  firstFrame_ = false;
  // Cleared before the hooks run, so a change made by a hook is delivered in the next frame
  // instead of being lost. Several changes within one frame collapse into one call carrying the
  // latest state.
  pauseChanged_ = focusChanged_ = false;
  if (!deliverPause && !deliverFocus) return;
  for (GameObject* o : AllObjects()) {
    if (!o->activeInHierarchy()) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->IsAlive() || !c->awoken_) continue;
      if (deliverPause && (c->type_->hooks & kHookPause)) {
        Guard(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused_); });
      }
      if (deliverFocus && (c->type_->hooks & kHookFocus)) {
        Guard(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused_); });
      }
    }
  }
  // Going to the background is the last moment a phone promises before it may kill the app: what
  // the game wrote, its pause hooks included, goes to the disk before the frame ends.
  if (deliverPause && paused_) prefs_->Save();
}

void Engine::SetApplicationPaused(bool paused) {
  // The entry lives until the function returns, so the state change below happens within its
  // scope.
  InputTape::Entry taped(tape_, [paused] { return std::string("app paused ") + (paused ? "1" : "0"); });
  background_ = paused;
  UpdatePauseFocus();
}

void Engine::SetApplicationFocused(bool focused) {
  InputTape::Entry taped(tape_, [focused] { return std::string("app focused ") + (focused ? "1" : "0"); });
  windowFocused_ = focused;
  UpdatePauseFocus();
}

void Engine::SetCover(Cover cover) {
  // Unlike the two setters above, this makes no tape entry. Time stops from the next Frame, which
  // reads cover_ when it picks the applied scale.
  cover_ = cover;
  UpdatePauseFocus();
}

void Engine::UpdatePauseFocus() {
  // Several causes are merged into one state. A Dialog takes the focus without pausing, an
  // Activity does both, and uncovering a game whose window is minimised leaves it paused. The
  // changed flags are raised only when the merged result differs, so covering an already paused
  // game triggers no second pause hook.
  const bool paused = background_ || cover_ == Cover::Activity;
  const bool focused = windowFocused_ && cover_ == Cover::None;
  if (paused != paused_) {
    paused_ = paused;
    pauseChanged_ = true;
  }
  if (focused != focused_) {
    focused_ = focused;
    focusChanged_ = true;
  }
}

std::vector<EngineSystem*> Engine::SystemsSnapshot() const {
  // A system's callback may create a service that adds another system: iterate over a copy.
  return systems_;
}

void Engine::AddSystem(EngineSystem* system) {
  // Adding a system twice has no effect, so it is never stepped twice per phase. One added during
  // a phase joins at the next snapshot, which may be later in the same frame.
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// ---------------------------------------------------------------------------------------------
// Lifecycle steps

void Engine::RunAwake(Component* c) {
  // Set before Awake runs, so a component whose Awake throws still gets OnDestroy, which depends
  // on this flag.
  c->awoken_ = true;
  Guard(c, "Awake", [&] { c->Awake(); });
}

void Engine::RunEnable(Component* c) {
  // Flag, lists and start queue are settled before OnEnable runs. If the hook disables its own
  // component, RunDisable then finds complete state to undo.
  c->enableCalled_ = true;
  AddToLists(c);
  if (!c->started_) pendingStarts_.emplace_back(c);
  Guard(c, "OnEnable", [&] { c->OnEnable(); });
}

void Engine::RunDisable(Component* c) {
  c->enableCalled_ = false;
  // Leaves the lists before OnDisable, so a RunList in progress meets a null slot and does not
  // call the component again.
  RemoveFromLists(c);
  Guard(c, "OnDisable", [&] { c->OnDisable(); });
}

void Engine::AddToLists(Component* c) {
  static constexpr uint32_t kBits[3] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate};
  for (int k = 0; k < 3; ++k) {
    // A negative slot means the component is not in that list, which prevents double entries.
    // Components without the matching hook bit are never listed and cost nothing per frame.
    if ((c->type_->hooks & kBits[k]) && c->listSlot_[k] < 0) {
      c->listSlot_[k] = static_cast<int>(lists_[k].size());
      lists_[k].push_back(c);
    }
  }
}

void Engine::RemoveFromLists(Component* c) {
  for (int k = 0; k < 3; ++k) {
    if (c->listSlot_[k] >= 0) {
      // The slot is nulled rather than erased, because RunList may be walking this list and the
      // other components' slots must stay correct.
      lists_[k][static_cast<size_t>(c->listSlot_[k])] = nullptr;
      c->listSlot_[k] = -1;
      listsHaveHoles_ = true;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject* Engine::NewObject(std::string name, int sceneHandle, Transform* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = object.get();
  raw->sceneHandle_ = sceneHandle;
  // Stays set until ActivateTree, marking an object that is still being put together. No hook runs
  // in this function.
  raw->building_ = true;
  // Must equal the position that push_back below gives the object.
  raw->engineIndex_ = objects_.size();
  if (parent) {
    raw->transform_.parent_ = parent;
    parent->children_.push_back(&raw->transform_);
    // A parent's scene overrides the handle passed in, so a hierarchy stays within one scene.
    raw->sceneHandle_ = parent->gameObject().sceneHandle_;
  }
  objects_.push_back(std::move(object));
  StructureChanged();
  return raw;
}

void Engine::ActivateTree(GameObject* root) {
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // The mark is cleared on the whole tree before RefreshActive starts, so no part of it still
    // counts as under construction when activation begins.
    g->building_ = false;
    for (Transform* child : g->transform_.children()) stack.push_back(&child->gameObject());
  }
  const Transform* parent = root->transform_.parent();
  // Under an inactive parent the tree is refreshed as inactive; a root counts as having an active
  // parent.
  root->RefreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
}

GameObject* Engine::CreateGameObject(std::string name) {
  GameObject* g = NewObject(std::move(name), scenes_.activeHandle(), nullptr);
  ActivateTree(g);
  return g;
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
  GameObject* root = CopyTree(original, parent);
  if (root) ActivateTree(root);
  return root;
}

GameObject* Engine::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  GameObject* root = CopyTree(original, parent);
  if (!root) return nullptr;
  // Placed before activation, so the copy's creation hooks see its final pose.
  root->transform_.SetPositionAndRotation(position, rotation);
  ActivateTree(root);
  return root;
}

GameObject* Engine::CopyTree(const GameObject& original, Transform* parent) {
  if (!original.IsAlive()) {
    Log::Error("Instantiate: the object to copy has been destroyed");
    return nullptr;
  }
  CopyResolver resolver;
  std::vector<std::pair<const Component*, Component*>> pairs;
  // Copy the structure first so that references inside the copy can be remapped.
  auto copyTree = [&](auto& self, const GameObject& src, Transform* into) -> GameObject* {
    // The lambda receives itself as an argument because a lambda cannot name itself; `self` does
    // the recursion into children.
    GameObject* dst = NewObject(src.name_, into ? into->gameObject().sceneHandle_ : scenes_.activeHandle(), into);
    dst->tag_ = src.tag_;
    dst->layer_ = src.layer_;
    dst->activeSelf_ = src.activeSelf_;
    dst->transform_.localPosition_ = src.transform_.localPosition_;
    dst->transform_.localRotation_ = src.transform_.localRotation_;
    dst->transform_.localScale_ = src.transform_.localScale_;
    resolver.map[&src] = dst;
    for (const auto& c : src.components_) {
      if (!c->IsAlive()) continue;
      Component* copy = dst->AddComponent(*c->type_);
      if (!copy) continue;
      copy->enabled_ = c->enabled_;
      // Source and copy are paired explicitly, since skipped dead components or refused additions
      // make positions in the two component lists differ.
      pairs.emplace_back(c.get(), copy);
    }
    for (Transform* child : src.transform_.children()) self(self, child->gameObject(), &dst->transform_);
    return dst;
  };
  GameObject* root = copyTree(copyTree, original, parent);
  for (auto& [src, dst] : pairs) {
    for (const FieldInfo& f : src->type_->fields) {
      try {
        // Fields are copied only once every object has its entry in resolver.map; otherwise a
        // reference from an early object to a later one would resolve to nullptr. A field that
        // throws is logged and the remaining ones are still copied.
        f.set(*dst, f.get(*src), &resolver);
      } catch (const std::exception& e) {
        Log::Error("Instantiate '" + original.name_ + "': field " + src->type_->name + "." + f.name + ": " + e.what());
      }
    }
  }
  // Only the root is renamed: "Enemy" becomes "Enemy(Clone)", while its children keep their names.
  root->name_ = original.name_ + "(Clone)";
  return root;
}

GameObject* Engine::InstantiateTemplate(const std::string& name, Transform* parent) {
  const Json* doc = scenes_.TemplateDocument(name);
  if (!doc) return nullptr;
  int handle = parent ? parent->gameObject().sceneHandle_ : scenes_.activeHandle();
  SceneBuilder builder(*this, handle, "template " + name, {name});
  GameObject* root = builder.CreateObject((*doc)["root"], parent);
  if (!root) return nullptr;
  // Finish has to come before ActivateTree, which is where the new objects are switched on.
  builder.Finish();
  ActivateTree(root);
  return root;
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
  if (!object || !object->IsAlive()) return;
  if (delaySeconds > 0.0f) {
    // The due time is in scaled game time, so the wait stands still while the game is covered or
    // its scale is 0. destroyRequested_ stays unset, leaving a later Destroy without delay free to
    // act first; the Ref then finds nothing left to destroy.
    delayedDestroys_.push_back(DelayedDestroy{time_.time + delaySeconds, Ref<GameObject>(object), {}});
    return;
  }
  // Repeated requests in one frame queue the object once.
  if (object->destroyRequested_) return;
  object->destroyRequested_ = true;
  pendingObjectDestroys_.emplace_back(object);
}

void Engine::Destroy(Component* component, float delaySeconds) {
  if (!component || !component->IsAlive()) return;
  if (delaySeconds > 0.0f) {
    delayedDestroys_.push_back(DelayedDestroy{time_.time + delaySeconds, {}, Ref<Component>(component)});
    return;
  }
  if (component->destroyRequested_) return;
  component->destroyRequested_ = true;
  pendingComponentDestroys_.emplace_back(component);
}

void Engine::DestroyImmediate(GameObject* object) {
  if (object && object->IsAlive()) DestroyObjectNow(object);
}

void Engine::DestroyImmediate(Component* component) {
  if (component && component->IsAlive()) DestroyComponentNow(component);
}

void Engine::ProcessDestroys() {
  if (!delayedDestroys_.empty()) {
    // Moves the due entries to the back and keeps the order within both groups. At time 12,
    // entries due at 11, 15 and 12 become 15 | 11, 12, and the last two are taken out.
    auto due = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                     [&](const DelayedDestroy& d) { return d.due > time_.time; });
    std::vector<DelayedDestroy> now(due, delayedDestroys_.end());
    delayedDestroys_.erase(due, delayedDestroys_.end());
    for (const DelayedDestroy& d : now) {
      // With no delay given, this only adds to the pending queues, which the loop below empties in
      // the same call.
      if (d.object) Destroy(d.object.Get());
      if (d.component) Destroy(d.component.Get());
    }
  }
  // Repeats because OnDisable and OnDestroy hooks may request more destroys, which then also
  // happen this frame. Each queue is swapped out first, so those requests do not alter the vector
  // being walked.
  while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
    std::vector<Ref<Component>> components;
    components.swap(pendingComponentDestroys_);
    for (const Ref<Component>& c : components) {
      if (c) DestroyComponentNow(c.Get());
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(pendingObjectDestroys_);
    for (const Ref<GameObject>& o : objects) {
      if (o) DestroyObjectNow(o.Get());
    }
  }
}

void Engine::DestroyObjectNow(GameObject* object) {
  if (!object->IsAlive()) return;
  // Disable first, while the hierarchy is still whole.
  if (object->activeInHierarchy_) {
    object->activeInHierarchy_ = false;
    for (size_t i = 0; i < object->components_.size(); ++i) {
      Component* c = object->components_[i].get();
      if (c->enableCalled_) RunDisable(c);
    }
  }
  // Routines stop before any OnDestroy runs, and again below for those that a destroy hook
  // started.
  for (const auto& c : object->components_) scheduler_.StopAll(*c);
  // A copy, since each destroyed child unlinks itself from this transform during the loop.
  // Children are finished off before the parent's own OnDestroy.
  auto children = object->transform_.children();
  for (Transform* child : children) DestroyObjectNow(&child->gameObject());
  for (size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i].get();
    // A component that never received Awake gets no OnDestroy either.
    if (c->IsAlive() && c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
  }
  for (const auto& c : object->components_) {
    RemoveFromLists(c.get());
    scheduler_.StopAll(*c);
    c->MarkDead();
  }
  object->transform_.Unlink();
  object->MarkDead();
  size_t index = object->engineIndex_;
  // Ownership moves to deadObjects_ and leaves a null hole, so the other objects' engineIndex_
  // values hold until CompactLists.
  if (index < objects_.size() && objects_[index].get() == object) {
    deadObjects_.push_back(std::move(objects_[index]));
  }
  // Raised only after the slot is empty: a type query made by a hook above may have remembered
  // this object, and the new version discards that memory.
  StructureChanged();
}

void Engine::DestroyComponentNow(Component* component) {
  if (!component->IsAlive()) return;
  if (component->enableCalled_) RunDisable(component);
  scheduler_.StopAll(*component);
  if (component->awoken_) Guard(component, "OnDestroy", [&] { component->OnDestroy(); });
  RemoveFromLists(component);
  component->MarkDead();
  auto& list = component->owner_->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == component) {
      // Kept alive until the end of the frame, because the component may be the very one whose
      // method is running now.
      deadComponents_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
  }
  StructureChanged();
}

void Engine::DestroyScene(int sceneHandle, bool keepSurvivors) {
  for (GameObject* o : RootObjects(sceneHandle)) {
    // The flag is set only on roots, so a survivor keeps its whole hierarchy.
    if (keepSurvivors && o->dontDestroyOnLoad_) continue;
    DestroyObjectNow(o);
  }
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  if (object->transform_.parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects: '" + object->Path() + "'");
    return;
  }
  object->dontDestroyOnLoad_ = true;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // The whole hierarchy changes scene handle, so RootObjects of the old scene no longer returns
    // this root, and children created under it later inherit the new handle.
    g->sceneHandle_ = scenes_.dontDestroyHandle();
    for (Transform* child : g->transform_.children()) stack.push_back(&child->gameObject());
  }
}

// ---------------------------------------------------------------------------------------------
// Queries

std::vector<GameObject*> Engine::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_) {
    if (o && o->IsAlive()) out.push_back(o.get());
  }
  return out;
}

std::vector<GameObject*> Engine::RootObjects(int sceneHandle) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_) {
    if (o && o->IsAlive() && o->sceneHandle_ == sceneHandle && !o->transform_.parent()) out.push_back(o.get());
  }
  return out;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  // Returns the first match in creation order, scanning the list on each call.
  for (const auto& o : objects_) {
    if (o && o->IsAlive() && o->activeForQueries() && o->tag_ == tag) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_) {
    if (o && o->IsAlive() && o->activeForQueries() && o->tag_ == tag) out.push_back(o.get());
  }
  return out;
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  // The leading slash matters only for a single name, which it limits to roots; a path with an
  // inner slash starts at a root either way.
  bool rooted = nameOrPath.front() == '/';
  if (rooted) nameOrPath.remove_prefix(1);
  auto slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& o : objects_) {
      if (!o || !o->IsAlive() || o->transform_.parent() || o->name_ != first) continue;
      // For "/UI/Menu/Start", each root named "UI" is asked for "Menu/Start". If one lacks it or
      // has it inactive, the next root of that name is tried.
      Transform* t = o->transform_.Find(nameOrPath.substr(slash + 1));
      if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
  }
  for (const auto& o : objects_) {
    if (!o || !o->IsAlive() || !o->activeForQueries() || o->name_ != nameOrPath) continue;
    if (rooted && o->transform_.parent()) continue;
    return o.get();
  }
  return nullptr;
}

std::vector<Component*> Engine::FindObjectsOfType(const TypeInfo& type, bool includeInactive) const {
  std::vector<Component*> out;
  for (const auto& o : objects_) {
    if (!o || !o->IsAlive() || (!includeInactive && !o->activeForQueries())) continue;
    for (const auto& c : o->components_) {
      // A type without an isInstance test matches nothing. Unlike the template queries, this
      // overload walks the objects on every call and remembers nothing.
      if (c->IsAlive() && type.isInstance && type.isInstance(c.get())) out.push_back(c.get());
    }
  }
  return out;
}

}  // namespace tw
