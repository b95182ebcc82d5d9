#pragma once
// Holds the mesh a MeshRenderer on the same object draws: a primitive by name from scene data
// ("plane", "cube", ...) or any mesh set by code (the water grid whose vertices move each frame).

#include <memory>
#include <string>

#include "platform/render/Mesh.h"
#include "platform/runtime/Component.h"

namespace tw {

class MeshFilter : public Component {
 public:
  std::string primitive;  // "plane" (11 x 11 vertices over 10 x 10 units), "cube", "sphere", "cylinder", "cone",
                          // "capsule", "ring"

  // The mesh drawn; built from `primitive` on first use (each filter owns its copy, so editing it is safe).
  std::shared_ptr<Mesh> mesh();
  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  static void Reflect(TypeBuilder<MeshFilter>& t) { t.Field("primitive", &MeshFilter::primitive); }

 private:
  std::shared_ptr<Mesh> mesh_;
  std::string builtFrom_;
};

}  // namespace tw
