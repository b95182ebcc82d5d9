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
  // Objects nested deeper than this below a document's first root are refused with an error.
  static constexpr int kMaxObjectDepth = 64;

  // `source` names the document in error messages ("scene MainMenu", "template Boat");
  // `templateChain` names the templates being built around this document, outermost first (the
  // document itself last when it is a template), so that a template including itself is refused.
  SceneBuilder(Engine& engine, int sceneHandle, std::string source, std::vector<std::string> templateChain = {},
               int baseDepth = 0);

  // Creates an object (and its children) without running any hook; fields are applied by Finish().
  GameObject* CreateObject(const nlohmann::json& description, Transform* parent);
  // Applies every component's fields, resolving references; reports bad data and goes on.
  void Finish();
  // Every object created, for activation.
  const std::vector<GameObject*>& roots() const { return roots_; }

  GameObject* ResolveObject(const nlohmann::json& value) override;

 private:
  // `depth`: levels of objects above this one, counted across the templates around the document.
  GameObject* CreateObjectAt(const nlohmann::json& description, Transform* parent, const std::string& parentPath,
                             int depth);
  GameObject* CreateFromTemplate(const nlohmann::json& description, Transform* parent, const std::string& path,
                                 int depth);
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
  std::vector<std::string> templateChain_;
  int baseDepth_;
  std::map<std::string, GameObject*> byPath_;
  std::vector<GameObject*> roots_;
  std::vector<PendingFields> pending_;
};

}  // namespace tw
