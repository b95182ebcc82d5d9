/*
 * Turns a player's entry into the level-complete dialog, fetching the HUD again on each entry,
 * before the tag is checked.
 */
#include "game/level/completelevel.h"

#include "game/level/Gameplayhud.h"
#include "platform/physics/Collider.h"

namespace tw {

TW_REGISTER_COMPONENT(completelevel);

void completelevel::OnTriggerEnter(Collider& other) {
  gp = Ref<Gameplayhud>(Gameplayhud::Instance());
  if (!other.CompareTag("Player")) return;
  gp->ShowLevelCompleteDialog();
  gp->controls->SetActive(false);
}

}  // namespace tw
