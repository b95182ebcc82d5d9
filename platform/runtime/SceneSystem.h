#pragma once
// Scenes as data: loading by name (replacing or additive, asynchronous with activation held
// back), the active scene, unloading, the build list. Scene files live in content/scenes/.
// Main thread only; loads are processed at the start of each frame.

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tw {

class Engine;
class GameObject;

enum class LoadSceneMode { Single, Additive };

struct SceneInfo {
  int handle = 0;  // 0 = no scene
  std::string name;
  bool loaded = false;
  int buildIndex = -1;
  bool IsValid() const { return handle != 0; }
};

// Progress of an asynchronous load or unload.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  const std::string& sceneName() const { return sceneName_; }
  bool failed() const { return failed_; }

 private:
  friend class SceneSystem;
  std::string sceneName_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  bool unload_ = false;
  float progress_ = 0.0f;
  bool done_ = false;
  bool failed_ = false;
  bool allowActivation_ = true;
  bool started_ = false;
  double startedAt_ = 0.0;  // real time
  nlohmann::json document_;
};

class SceneSystem {
 public:
  explicit SceneSystem(Engine& engine);

  // The scene names that may be loaded.
  void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  // Reads the build list from the content folder's build.json ({"scenes": [names]}); a missing or
  // malformed file is logged and leaves the list empty. Returns whether the list was read.
  bool LoadBuildList();
  const std::vector<std::string>& buildList() const { return buildList_; }
  bool InBuildList(const std::string& name) const;

  // Queues a load; it runs at the start of the next frame. A name not in the build list is logged
  // and the returned operation fails (done, nothing loaded).
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  // Loads at once (tests and tools), bypassing the queue; returns false when it fails.
  bool LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Builds a scene from a document already in memory (tests); added to the build list.
  bool LoadSceneFromJson(const std::string& name, const nlohmann::json& document,
                         LoadSceneMode mode = LoadSceneMode::Single);

  SceneInfo activeScene() const;
  bool SetActiveScene(const std::string& name);
  int activeHandle() const { return activeHandle_; }
  std::vector<SceneInfo> loadedScenes() const;
  SceneInfo GetSceneByName(const std::string& name) const;
  SceneInfo GetSceneByHandle(int handle) const;
  // The hidden scene of objects marked to survive scene loads.
  int dontDestroyHandle() const { return dontDestroyHandle_; }

  // Development and tests: how long (real seconds) a scene takes to load before it is ready.
  void SetSimulatedLoadSeconds(const std::string& name, double seconds) { loadSeconds_[name] = seconds; }

  // Called by the engine at the start of each frame.
  void Process();
  bool busy() const { return !queue_.empty(); }

  // Reads content/scenes/<name>.json (cached), or null after logging why.
  const nlohmann::json* Document(const std::string& name);
  // Reads content/templates/<name>.json (cached), or null after logging why.
  const nlohmann::json* TemplateDocument(const std::string& name);

 private:
  friend class Engine;
  struct Scene {
    int handle;
    std::string name;
    bool loaded = true;
  };
  bool Activate(AsyncOperation& op);
  bool Build(const std::string& name, const nlohmann::json& document, LoadSceneMode mode);
  void Unload(int handle);
  int NewScene(const std::string& name);
  Scene* FindScene(const std::string& name);

  Engine& engine_;
  std::vector<std::string> buildList_;
  std::vector<Scene> scenes_;
  int nextHandle_ = 1;
  int activeHandle_ = 0;
  int dontDestroyHandle_ = 0;
  std::deque<std::shared_ptr<AsyncOperation>> queue_;
  std::map<std::string, double> loadSeconds_;
  std::map<std::string, nlohmann::json> documents_;
  std::map<std::string, nlohmann::json> templates_;
};

// Static facade over the current engine's scenes.
class SceneManager {
 public:
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  static SceneInfo GetActiveScene();
  static bool SetActiveScene(const std::string& name);
  static int sceneCount();
};

}  // namespace tw
