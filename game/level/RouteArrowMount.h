#pragma once
// Keeps the route arrow hovering `height` m above the player's vehicle (the active object
// tagged "PlayerC"), following its position but not its roll, so the arrow reads clearly. Ashore
// on a farm the player is someone else: while one of `riders` is active the arrow hovers over the
// first active one instead (the walking farmer, a seated driver, a road vehicle).

#include <vector>

#include "platform/runtime/Engine.h"

namespace tw {

class RouteArrowMount : public Component {
 public:
  float height = 3.5f;                  // m above the vehicle
  std::vector<Ref<GameObject>> riders;  // hovered over in turn while active, before the vehicle

  static void Reflect(TypeBuilder<RouteArrowMount>& t) {
    t.Field("height", &RouteArrowMount::height).Field("riders", &RouteArrowMount::riders);
  }
  void LateUpdate() override;

 private:
  Ref<GameObject> vehicle_;
};

}  // namespace tw
