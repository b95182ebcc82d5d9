/*
 * Starts the pole's lift when a matching collider enters; nothing here lowers it again.
 */
#include "game/activities/polemove.h"

#include "platform/animation/Animation.h"
#include "platform/physics/Collider.h"

namespace tw {

TW_REGISTER_COMPONENT(polemove);

void polemove::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Underside")) return;
  // Looked up after the tag test, so other colliders cannot raise the error below.
  Animation* animation = pole->GetComponent<Animation>();
  if (!animation) throw MissingReferenceError("polemove: pole '" + pole->name() + "' has no Animation");
  animation->CrossFade("PoleUp", 0.3f);
}

}  // namespace tw
