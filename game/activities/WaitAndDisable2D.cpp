/*
 * Schedules its own removal by name on each enable.
 */
#include "game/activities/WaitAndDisable2D.h"

namespace tw {

TW_REGISTER_COMPONENT(WaitAndDisable2D);

void WaitAndDisable2D::Reflect(TypeBuilder<WaitAndDisable2D>& t) {
  t.Field("waitTime", &WaitAndDisable2D::waitTime).Field("dontDestroy", &WaitAndDisable2D::dontDestroy);
  t.Method("Disappear", &WaitAndDisable2D::Disappear);
}

void WaitAndDisable2D::OnEnable() { Invoke("Disappear", waitTime); }

void WaitAndDisable2D::Disappear() {
  // An object that is switched off can be enabled again, which starts a new wait; a destroyed one
  // cannot.
  if (dontDestroy) gameObject().SetActive(false);
  else engine().Destroy(&gameObject());
}

}  // namespace tw
