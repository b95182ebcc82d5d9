#pragma once
// Draws a named model from the ModelLibrary, or the MeshFilter's mesh on the same object when no
// model is named, with the renderer's material.

#include <memory>
#include <string>

#include "platform/render/Model.h"
#include "platform/render/Renderer.h"

namespace tw {

class MeshRenderer : public Renderer {
 public:
  std::string model;  // ModelLibrary name; empty uses the MeshFilter

  // The model drawn, or nullptr when the name is unknown (logged once per renderer).
  std::shared_ptr<const Model> ResolvedModel() const;

  static void Reflect(TypeBuilder<MeshRenderer>& t) {
    ReflectRenderer(t);
    t.Field("model", &MeshRenderer::model);
  }

 private:
  mutable std::string resolvedName_;
  mutable std::shared_ptr<const Model> resolved_;
};

}  // namespace tw
