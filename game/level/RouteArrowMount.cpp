/*
 * Places the arrow above the first active rider, or failing that above the tagged vehicle.
 */
#include "game/level/RouteArrowMount.h"

namespace tw {

TW_REGISTER_COMPONENT(RouteArrowMount);

void RouteArrowMount::LateUpdate() {
  for (const Ref<GameObject>& rider : riders) {
    if (GameObject* r = rider.Get(); r && r->activeInHierarchy()) {
      transform().SetPosition(r->transform().position() + Vector3::up() * height);
      return;
    }
  }
  GameObject* v = vehicle_.Get();
  // The vehicle is kept between frames and searched for by tag again only once it is gone or
  // inactive.
  if (!v || !v->activeInHierarchy()) {
    v = engine().FindWithTag("PlayerC");
    vehicle_ = Ref<GameObject>(v);
  }
  if (v) transform().SetPosition(v->transform().position() + Vector3::up() * height);
}

}  // namespace tw
