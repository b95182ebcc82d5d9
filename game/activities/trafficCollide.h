#pragma once
// The trigger around a traffic vehicle: a "Player" object touching it fails the level.

#include "platform/runtime/Engine.h"

namespace tw {

class trafficCollide : public Component {
 public:
  Ref<Component> gp;  // the HUD (a LevelHud), found at start

  static void Reflect(TypeBuilder<trafficCollide>& t) { t.Field("gp", &trafficCollide::gp); }
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace tw
