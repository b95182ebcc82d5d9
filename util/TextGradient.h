#pragma once
// A two-colour gradient over the mesh of the UI graphic on the same object: vertical (EndColor at
// the bottom, StartColor at the top) or horizontal (EndColor at the left, StartColor at the
// right). Offset shifts the gradient towards EndColor. Main thread only.

#include <span>

#include "platform/math/Color.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/MeshEffect.h"
#include "platform/ui/UIVertex.h"

namespace tw {

class TextGradient : public Component, public MeshEffect {
 public:
  enum class Type { Vertical = 0, Horizontal = 1 };

  Type GradientType = Type::Vertical;  // gradient direction
  float Offset = 0.0f;                 // subtracted from the normalised position
  Color StartColor = Color::white();   // top (vertical) or right (horizontal); used as 8-bit RGBA
  Color EndColor = Color::black();     // bottom (vertical) or left (horizontal); used as 8-bit RGBA

  static void Reflect(TypeBuilder<TextGradient>& t);

  // Recolours `vertices` (screen pixels, y down) in place; nothing while the effect is inactive
  // or the mesh is empty. A mesh whose vertices all share the gradient coordinate gets StartColor.
  void ModifyMesh(std::span<UIVertex> vertices) const override;
};

}  // namespace tw
