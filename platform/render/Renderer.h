#pragma once
// Base of everything drawn in the world: the enabled switch (Component::SetEnabled) and the
// material — a colour (alpha below 1 draws see-through), unlit for glowing things.

#include "platform/math/Color.h"
#include "platform/runtime/Component.h"

namespace tw {

class Renderer : public Component {
 public:
  Color color = Color::white();  // the material colour, multiplied into tinted model parts
  bool unlit = false;            // ignores the light (lamps, markers, the sun disc)
  bool receiveFog = true;
  float smoothness = 0.0f;  // 0 matte .. 1 a sharp sun highlight
  // Drawn as a sea: lit smoothly from its vertices' heights with ripples as strong as its waves
  // are high, the sky mirrored towards the horizon, a sun glint, fading into the sky far off.
  bool water = false;

  void SetColor(Color c) { color = c; }
  Color GetColor() const { return color; }

  template <class T>
  static void ReflectRenderer(TypeBuilder<T>& t) {
    t.Field("color", &Renderer::color)
        .Field("unlit", &Renderer::unlit)
        .Field("receiveFog", &Renderer::receiveFog)
        .Field("smoothness", &Renderer::smoothness)
        .Field("water", &Renderer::water)
        .Method("SetColor", &Renderer::SetColor);
  }
  static void Reflect(TypeBuilder<Renderer>& t) { ReflectRenderer(t); }
};

}  // namespace tw
