/*
 * Reads the target afresh every frame, so a retarget shows at the next Update.
 */
#include "game/activities/lookAtPointer.h"

namespace tw {

TW_REGISTER_COMPONENT(lookAtPointer);

void lookAtPointer::Update() {
  if (GameObject* t = target.Get()) transform().LookAt(t->transform());
}

}  // namespace tw
