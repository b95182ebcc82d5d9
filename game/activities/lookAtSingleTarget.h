#pragma once
// Every frame turns to face a fixed target.

#include "platform/runtime/Engine.h"

namespace tw {

class lookAtSingleTarget : public Component {
 public:
  Ref<GameObject> target;  // what to face; none leaves the rotation as it is

  static void Reflect(TypeBuilder<lookAtSingleTarget>& t) { t.Field("target", &lookAtSingleTarget::target); }
  void Update() override;
};

}  // namespace tw
