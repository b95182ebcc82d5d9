#pragma once
// The route arrow: every frame turns to face its target; the checkpoints retarget it.

#include "platform/runtime/Engine.h"

namespace tw {

class lookAtPointer : public Component {
 public:
  Ref<GameObject> target;  // what to face; none leaves the rotation as it is

  static void Reflect(TypeBuilder<lookAtPointer>& t) { t.Field("target", &lookAtPointer::target); }
  void Update() override;
};

}  // namespace tw
