/*
 * Registers the renderer components and finds what they draw: a library model by name, or a
 * primitive mesh. Both lookups run when first asked and keep the result beside the name it came
 * from, so a changed name is noticed on the next call.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/log/Log.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/Primitives.h"

namespace tw {

TW_REGISTER_COMPONENT(Renderer);
TW_REGISTER_COMPONENT(MeshRenderer);
TW_REGISTER_COMPONENT(MeshFilter);

std::shared_ptr<const Model> MeshRenderer::ResolvedModel() const {
  if (model.empty()) return nullptr;
  if (model != resolvedName_) {
    // Stored before the lookup and kept when it fails, so an unknown name is searched and logged
    // once until the name changes.
    resolvedName_ = model;
    resolved_ = ModelLibrary::Find(model);
    if (!resolved_) Log::Warning("MeshRenderer on '" + gameObject().Path() + "': no model named \"" + model + "\"");
  }
  return resolved_;
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
  if (mesh_ && builtFrom_ == primitive) return mesh_;
  // A mesh given before any primitive was built leaves builtFrom_ empty, and so wins over
  // `primitive`.
  if (mesh_ && builtFrom_.empty()) return mesh_;  // set by code
  builtFrom_ = primitive;
  if (primitive == "plane") mesh_ = Primitives::Plane(10, 10, 10, 10);
  else if (primitive == "cube") mesh_ = Primitives::Box({1, 1, 1});
  else if (primitive == "sphere") mesh_ = Primitives::Sphere(0.5f, 8, 12);
  else if (primitive == "cylinder") mesh_ = Primitives::Cylinder(0.5f, 2.0f, 12);
  else if (primitive == "cone") mesh_ = Primitives::Cone(0.5f, 1.0f, 12);
  else if (primitive == "capsule") mesh_ = Primitives::Capsule(0.5f, 2.0f, 12);
  else if (primitive == "ring") mesh_ = Primitives::Ring(1.0f, 0.12f, 24, 8);
  else mesh_ = nullptr;
  if (!mesh_ && !primitive.empty())
    Log::Warning("MeshFilter on '" + gameObject().Path() + "': unknown primitive \"" + primitive + "\"");
  return mesh_;
}

}  // namespace tw
