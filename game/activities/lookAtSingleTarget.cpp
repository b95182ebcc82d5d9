/*
 * Re-aims at every Update, so the object keeps facing a target that moves.
 */
#include "game/activities/lookAtSingleTarget.h"

namespace tw {

TW_REGISTER_COMPONENT(lookAtSingleTarget);

void lookAtSingleTarget::Update() {
  if (GameObject* t = target.Get()) transform().LookAt(t->transform());
}

}  // namespace tw
