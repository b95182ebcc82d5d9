#include "game/activities/trafficCollide.h"

#include "game/activities/LevelHud.h"
#include "platform/physics/Collider.h"

namespace tw {

TW_REGISTER_COMPONENT(trafficCollide);

void trafficCollide::Start() { gp = Ref<Component>(LevelHud::FindComponent()); }

void trafficCollide::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Player")) return;
  // A missing or gone HUD stops this step (the guard logs it), as a missing reference does.
  auto* hud = dynamic_cast<LevelHud*>(gp.operator->());
  if (!hud) throw MissingReferenceError("trafficCollide: gp is not a HUD");
  hud->ShowFailedDialog(LevelFailReason::HitByTraffic);
}

}  // namespace tw
