#pragma once
// Builds game objects from scene and template documents through the type registry.
// References inside a document are paths of object names from the document's roots.

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/runtime/TypeRegistry.h"

namespace tw {

class Engine;
class GameObject;
class Transform;

class SceneBuilder final : public RefResolver {
 public:
  // `source` names the document in error messages ("scene MainMenu", "template Boat").
  SceneBuilder(Engine& engine, int sceneHandle, std::string source);

  // Creates an object (and its children) without running any hook; fields are applied by Finish().
  GameObject* CreateObject(const nlohmann::json& description, Transform* parent);
  // Applies every component's fields, resolving references; reports bad data and goes on.
  void Finish();
  // Every object created, for activation.
  const std::vector<GameObject*>& roots() const { return roots_; }

  GameObject* ResolveObject(const nlohmann::json& value) override;

 private:
  GameObject* CreateObjectAt(const nlohmann::json& description, Transform* parent, const std::string& parentPath);
  GameObject* CreateFromTemplate(const nlohmann::json& description, Transform* parent, const std::string& path);
  // Adds the description's "components" to `object`; their fields wait for Finish().
  void AddComponents(GameObject* object, const nlohmann::json& description, const std::string& path);
  void RegisterPaths(GameObject* object, const std::string& path);
  void Error(const std::string& path, const std::string& message) const;

  struct PendingFields {
    Component* component;
    const nlohmann::json* fields;
    std::string path;
  };

  Engine& engine_;
  int sceneHandle_;
  std::string source_;
  std::map<std::string, GameObject*> byPath_;
  std::vector<GameObject*> roots_;
  std::vector<PendingFields> pending_;
};

}  // namespace tw
