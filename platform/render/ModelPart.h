#pragma once
// One coloured piece of a composed model, placed relative to the model's origin.

#include <memory>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Mesh.h"

namespace tw {

struct ModelPart {
  std::shared_ptr<Mesh> mesh;
  Matrix4x4 local = Matrix4x4::identity();  // part to model space
  Color color = Color::white();
  bool tinted = true;  // multiplied by the renderer's colour (the hull of a boat), else kept (its windows)

  // The colour the part is drawn in under a renderer of that colour (whose alpha always applies).
  Color ColorUnder(Color renderer) const {
    return tinted ? Color{color.r * renderer.r, color.g * renderer.g, color.b * renderer.b, renderer.a}
                  : Color{color.r, color.g, color.b, renderer.a};
  }
};

}  // namespace tw
