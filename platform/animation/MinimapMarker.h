#pragma once
// Puts its object on the minimap while the object is active, the component enabled and `shown` set.

#include <string>

#include "platform/math/Color.h"
#include "platform/runtime/Component.h"

namespace tw {

class MinimapMarker : public Component {
 public:
  std::string icon = "dot";
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool shown = true;

  static void Reflect(TypeBuilder<MinimapMarker>& t);
  void Show(bool value) { shown = value; }
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tw
