#pragma once
// The sun: a directional light shining along its transform's +z. The brightest enabled one lights
// the scene; without one the sky preset's sun is used.

#include "platform/math/Color.h"
#include "platform/runtime/Component.h"

namespace tw {

class Light : public Component {
 public:
  Color color = Color::white();
  float intensity = 1.0f;

  static void Reflect(TypeBuilder<Light>& t) { t.Field("color", &Light::color).Field("intensity", &Light::intensity); }
};

}  // namespace tw
