#pragma once
// Keeps the route arrow hovering `height` m above the player's vehicle (the active object
// tagged "PlayerC"), following its position but not its roll, so the arrow reads clearly.

#include "platform/runtime/Engine.h"

namespace tw {

class RouteArrowMount : public Component {
 public:
  float height = 3.5f;  // m above the vehicle

  static void Reflect(TypeBuilder<RouteArrowMount>& t) { t.Field("height", &RouteArrowMount::height); }
  void LateUpdate() override;

 private:
  Ref<GameObject> vehicle_;
};

}  // namespace tw
