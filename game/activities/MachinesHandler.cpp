/*
 * Shows or hides the joint button directly from the trigger events, ignoring colliders without the
 * "CAR" tag and keeping no state between events.
 */
#include "game/activities/MachinesHandler.h"

#include "platform/physics/Collider.h"

namespace tw {

TW_REGISTER_COMPONENT(MachinesHandler);

void MachinesHandler::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("CAR")) JointButton->SetActive(true);
}

void MachinesHandler::OnTriggerExit(Collider& other) {
  if (other.CompareTag("CAR")) JointButton->SetActive(false);
}

}  // namespace tw
