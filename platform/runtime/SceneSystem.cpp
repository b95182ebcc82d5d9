/*
 * Loads, replaces and unloads scenes by name, keeping each JSON document it has read in a cache.
 * Asynchronous requests wait in a queue that Process takes strictly from the front, holding a load
 * at 0.9 progress until its time is up and activation is allowed. Immediate loads skip the queue
 * but end in the same Build, which creates all of a scene's objects before activating any. The
 * scene under dontDestroyHandle_ is left out of searches by name, of listings and of replacement.
 */
#include "platform/runtime/SceneSystem.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/json/JsonDepth.h"
#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/SceneBuilder.h"

namespace tw {

namespace {
std::optional<nlohmann::json> ReadDocument(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    Log::Error("Can't read " + file.string());
    return std::nullopt;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Checked on the raw text, so that no deeply nested tree is built at all.
  if (!JsonTextDepthWithin(text)) {
    Log::Error(file.string() + " nests deeper than " + std::to_string(kMaxJsonDepth) + " levels; not read");
    return std::nullopt;
  }
  // The last argument turns parser exceptions off; bad text then yields a discarded value, which
  // the next test catches.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error(file.string() + " is not a JSON object");
    return std::nullopt;
  }
  return doc;
}
}  // namespace

SceneSystem::SceneSystem(Engine& engine) : engine_(engine) {
  // There is always one active scene; before the first load it is an empty, unnamed one.
  activeHandle_ = NewScene("");
  dontDestroyHandle_ = NewScene("DontDestroyOnLoad");
}

bool SceneSystem::LoadBuildList() {
  std::ifstream in(engine_.contentDir() / "build.json");
  // A missing file gives a null value and malformed text a discarded one; neither is an object, so
  // both end in the same error. The list is replaced even then, by an empty one.
  nlohmann::json build = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  std::vector<std::string> scenes;
  const bool read = build.is_object() && build.contains("scenes") && build["scenes"].is_array();
  if (read) {
    for (const nlohmann::json& s : build["scenes"]) {
      if (s.is_string()) scenes.push_back(s.get<std::string>());
    }
  } else {
    Log::Error("content/build.json is missing or has no \"scenes\" list");
  }
  SetBuildList(std::move(scenes));
  return read;
}

bool SceneSystem::InBuildList(const std::string& name) const {
  return std::find(buildList_.begin(), buildList_.end(), name) != buildList_.end();
}

// Handles start at 1 and only count up, so 0 can mean "no scene" and a stale handle does not match
// a later scene. The constructor uses 1 for the unnamed scene and 2 for the hidden one.
int SceneSystem::NewScene(const std::string& name) {
  int handle = nextHandle_++;
  scenes_.push_back(Scene{handle, name, true});
  return handle;
}

// A scene can be loaded additively more than once; the name then finds the copy loaded first. The
// pointer leads into scenes_ and is good only until that vector changes.
SceneSystem::Scene* SceneSystem::FindScene(const std::string& name) {
  for (Scene& s : scenes_) {
    if (s.name == name && s.handle != dontDestroyHandle_) return &s;
  }
  return nullptr;
}

std::shared_ptr<AsyncOperation> SceneSystem::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = name;
  op->mode_ = mode;
  // A refused name gives a finished, failed operation instead of null. Its progress stays at 0, so
  // callers should wait on isDone().
  if (!InBuildList(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the build list");
    op->failed_ = true;
    op->done_ = true;
    return op;
  }
  queue_.push_back(op);
  return op;
}

void SceneSystem::LoadScene(const std::string& name, LoadSceneMode mode) { LoadSceneAsync(name, mode); }

// The name is looked up only when the request is processed, so it may refer to a scene that a load
// queued earlier will bring in.
std::shared_ptr<AsyncOperation> SceneSystem::UnloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = name;
  op->unload_ = true;
  queue_.push_back(op);
  return op;
}

bool SceneSystem::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
  if (!InBuildList(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the build list");
    return false;
  }
  const nlohmann::json* doc = Document(name);
  return doc && Build(name, *doc, mode);
}

bool SceneSystem::LoadSceneFromJson(const std::string& name, const nlohmann::json& document, LoadSceneMode mode) {
  // Filling the cache first makes Document return this JSON without reading a file, for later
  // loads of the name too.
  documents_[name] = document;
  if (!InBuildList(name)) buildList_.push_back(name);
  return LoadSceneNow(name, mode);
}

// The pointer stays valid while other documents are added, as std::map does not move its elements.
// A failed read is not cached, so the next call tries the file again.
const nlohmann::json* SceneSystem::Document(const std::string& name) {
  if (auto it = documents_.find(name); it != documents_.end()) return &it->second;
  auto doc = ReadDocument(engine_.contentDir() / "scenes" / (name + ".json"));
  if (!doc) return nullptr;
  return &(documents_[name] = std::move(*doc));
}

const nlohmann::json* SceneSystem::TemplateDocument(const std::string& name) {
  if (auto it = templates_.find(name); it != templates_.end()) return &it->second;
  // The name becomes part of a file path, so ".." is refused because it could lead to a parent
  // folder. A plain slash is allowed: "boats/Sloop" reads templates/boats/Sloop.json.
  if (name.empty() || name.find("..") != std::string::npos) {
    Log::Error("Bad template name \"" + name + "\"");
    return nullptr;
  }
  auto doc = ReadDocument(engine_.contentDir() / "templates" / (name + ".json"));
  if (!doc) return nullptr;
  return &(templates_[name] = std::move(*doc));
}

void SceneSystem::Process() {
  while (!queue_.empty()) {
    // A copy, not a reference: LoadScene drops its operation at once, so the queue may hold the
    // last owner when the entry is popped below.
    std::shared_ptr<AsyncOperation> op = queue_.front();
    double now = engine_.time().realtimeSinceStartup;
    // Runs once per request, when it first reaches the front. The load time is measured from here,
    // not from when it was queued.
    if (!op->started_) {
      op->started_ = true;
      op->startedAt_ = now;
      if (op->unload_) {
        Scene* s = FindScene(op->sceneName_);
        if (s) Unload(s->handle);
        else Log::Error("Scene '" + op->sceneName_ + "' can't be unloaded: it is not loaded");
        op->failed_ = s == nullptr;
        op->progress_ = 1.0f;
        op->done_ = true;
        queue_.pop_front();
        continue;
      }
      // Reading now makes an unusable file fail at once instead of after the simulated wait;
      // Activate later finds the document in the cache.
      if (!Document(op->sceneName_)) {
        op->failed_ = true;
        op->done_ = true;
        queue_.pop_front();
        continue;
      }
    }
    double need = 0.0;
    if (auto it = loadSeconds_.find(op->sceneName_); it != loadSeconds_.end()) need = it->second;
    double elapsed = now - op->startedAt_;
    // With 2 seconds needed and 0.5 elapsed this gives 0.9 * 0.5 / 2 = 0.225. A scene with no
    // simulated time is at 0.9 straight away.
    op->progress_ = need <= 0.0 || elapsed >= need ? 0.9f : static_cast<float>(0.9 * elapsed / need);
    if (op->progress_ < 0.9f || !op->allowActivation_) break;  // later requests wait behind this one
    // Popped before activation, so hooks run by Build see the queue without this load. Requests
    // they add go to the end, and this same loop reaches them unless one ahead has to wait.
    queue_.pop_front();
    op->failed_ = !Activate(*op);
    op->progress_ = 1.0f;
    op->done_ = true;
  }
}

bool SceneSystem::Activate(AsyncOperation& op) {
  const nlohmann::json* doc = Document(op.sceneName_);
  return doc && Build(op.sceneName_, *doc, op.mode_);
}

bool SceneSystem::Build(const std::string& name, const nlohmann::json& document, LoadSceneMode mode) {
  // Tested before anything is destroyed, so a document without an object list leaves the loaded
  // scenes untouched.
  if (!document.contains("objects") || !document["objects"].is_array()) {
    Log::Error("scene " + name + ": \"objects\" must be an array");
    return false;
  }
  if (mode == LoadSceneMode::Single) {
    std::vector<int> old;
    for (const Scene& s : scenes_) {
      if (s.handle != dontDestroyHandle_) old.push_back(s.handle);
    }
    // Works from a copied list of handles; the entries in scenes_ are erased only after every old
    // scene has been destroyed.
    for (int handle : old) engine_.DestroyScene(handle, true);
    scenes_.erase(
        std::remove_if(scenes_.begin(), scenes_.end(), [&](const Scene& s) { return s.handle != dontDestroyHandle_; }),
        scenes_.end());
  }
  int handle = NewScene(name);
  // Set before any hook runs, so hooks already see the new scene as active. An additive load
  // leaves the active scene as it was.
  if (mode == LoadSceneMode::Single) activeHandle_ = handle;
  SceneBuilder builder(engine_, handle, "scene " + name);
  for (const nlohmann::json& d : document["objects"]) builder.CreateObject(d, nullptr);
  // Must come before activation, so that hooks find their fields filled in and their references
  // resolved.
  builder.Finish();
  // Every object's creation and enable run before any start.
  // Objects later in the file are already visible to finds made from earlier objects' hooks.
  bool wasActivating = engine_.activatingScene_;
  engine_.activatingScene_ = true;
  for (GameObject* root : builder.roots()) {
    // A hook of an earlier root may have destroyed this one.
    if (root->IsAlive()) engine_.ActivateTree(root);
  }
  // Put back rather than cleared: if a hook loads another scene with LoadSceneNow, the flag must
  // still be on for the rest of the outer activation.
  engine_.activatingScene_ = wasActivating;
  Log::Info("Scene loaded: " + name + (mode == LoadSceneMode::Additive ? " (additive)" : ""));
  return true;
}

void SceneSystem::Unload(int handle) {
  // The hidden scene is not counted, so one ordinary scene always remains to be the active one.
  size_t normal =
      std::count_if(scenes_.begin(), scenes_.end(), [&](const Scene& s) { return s.handle != dontDestroyHandle_; });
  if (normal <= 1) {
    Log::Error("The last loaded scene can't be unloaded");
    return;
  }
  engine_.DestroyScene(handle, false);
  scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](const Scene& s) { return s.handle == handle; }),
                scenes_.end());
  // The earliest loaded of the remaining scenes takes over: with 3, 4 and 5 loaded and 3 active,
  // unloading 3 makes 4 active.
  if (activeHandle_ == handle) {
    for (const Scene& s : scenes_) {
      if (s.handle != dontDestroyHandle_) {
        activeHandle_ = s.handle;
        break;
      }
    }
  }
}

// The build index is the name's position in the build list, or -1 when it is not there. An unknown
// handle gives a SceneInfo whose IsValid() is false.
SceneInfo SceneSystem::GetSceneByHandle(int handle) const {
  for (const Scene& s : scenes_) {
    if (s.handle == handle) {
      auto it = std::find(buildList_.begin(), buildList_.end(), s.name);
      int index = it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
      return SceneInfo{s.handle, s.name, s.loaded, index};
    }
  }
  return {};
}

SceneInfo SceneSystem::GetSceneByName(const std::string& name) const {
  for (const Scene& s : scenes_) {
    if (s.name == name && s.handle != dontDestroyHandle_) return GetSceneByHandle(s.handle);
  }
  return {};
}

SceneInfo SceneSystem::activeScene() const { return GetSceneByHandle(activeHandle_); }

bool SceneSystem::SetActiveScene(const std::string& name) {
  for (const Scene& s : scenes_) {
    if (s.name == name && s.handle != dontDestroyHandle_) {
      activeHandle_ = s.handle;
      return true;
    }
  }
  Log::Error("SetActiveScene: scene '" + name + "' is not loaded");
  return false;
}

std::vector<SceneInfo> SceneSystem::loadedScenes() const {
  std::vector<SceneInfo> out;
  for (const Scene& s : scenes_) {
    if (s.handle != dontDestroyHandle_) out.push_back(GetSceneByHandle(s.handle));
  }
  return out;
}

// ---------------------------------------------------------------------------------------------

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  Engine::Current().scenes().LoadScene(name, mode);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  return Engine::Current().scenes().LoadSceneAsync(name, mode);
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  return Engine::Current().scenes().UnloadSceneAsync(name);
}
SceneInfo SceneManager::GetActiveScene() { return Engine::Current().scenes().activeScene(); }
bool SceneManager::SetActiveScene(const std::string& name) { return Engine::Current().scenes().SetActiveScene(name); }
// The hidden scene is not counted, so before the first load this is 1, for the unnamed scene.
int SceneManager::sceneCount() { return static_cast<int>(Engine::Current().scenes().loadedScenes().size()); }

}  // namespace tw
