/*
 * Reacts to a player's entry by deactivating the object that carries the trigger.
 */
#include "game/level/finishScript.h"

#include "platform/physics/Collider.h"

namespace tw {

TW_REGISTER_COMPONENT(finishScript);

void finishScript::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("Player")) gameObject().SetActive(false);
}

}  // namespace tw
