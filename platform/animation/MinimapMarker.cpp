/*
 * Registers its component with the engine's minimap on enable and removes it on disable, while
 * `shown` only filters it out of the drawn list.
 */
#include "platform/animation/MinimapMarker.h"

#include "platform/animation/Minimap.h"

namespace tw {

void MinimapMarker::Reflect(TypeBuilder<MinimapMarker>& t) {
  t.Field("icon", &MinimapMarker::icon).Field("color", &MinimapMarker::color).Field("shown", &MinimapMarker::shown);
  t.Method("Show", &MinimapMarker::Show);
}

void MinimapMarker::OnEnable() { Minimap::Of(engine()).Register(*this); }

void MinimapMarker::OnDisable() {
  // Does nothing when the engine has no minimap service.
  if (auto* map = engine().FindService<Minimap>()) map->Unregister(*this);
}

TW_REGISTER_COMPONENT(MinimapMarker);

}  // namespace tw
