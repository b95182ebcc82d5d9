#pragma once
// Kept for the scenes that carry it: compares an entering object's tag with "Player" and does
// nothing more.

#include "game/level/levelcontroller.h"
#include "platform/runtime/Engine.h"

namespace tw {

class levelwinshow : public Component {
 public:
  Ref<levelcontroller> levels;  // held for the scene

  static void Reflect(TypeBuilder<levelwinshow>& t) { t.Field("levels", &levelwinshow::levels); }
};

}  // namespace tw
