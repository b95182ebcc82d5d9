/*
 * Reacts to colliders by tag, destroying the entering object, not its own.
 */
#include "game/level/collosion.h"

#include "platform/physics/Collider.h"

namespace tw {

TW_REGISTER_COMPONENT(collosion);

void collosion::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("cutter")) engine().Destroy(&other.gameObject());
}

}  // namespace tw
