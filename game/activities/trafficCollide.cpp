#include "game/activities/trafficCollide.h"

#include "game/level/Gameplayhud.h"
#include "platform/physics/Collider.h"

namespace tw {

TW_REGISTER_COMPONENT(trafficCollide);

void trafficCollide::Start() { gp = Ref<Gameplayhud>(Gameplayhud::Instance()); }

void trafficCollide::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("Player")) gp->ShowFailedDialog();
}

}  // namespace tw
