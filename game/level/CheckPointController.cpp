/*
 * Passes the player along a chain of trigger objects by switching itself off and the next one on.
 * The inactive state doubles as the mark of a passed checkpoint, and the route arrow is retargeted
 * at each hand-over.
 */
#include "game/level/CheckPointController.h"

#include "platform/log/Log.h"
#include "platform/physics/Collider.h"

namespace tw {

TW_REGISTER_COMPONENT(CheckPointController);

void CheckPointController::Reflect(TypeBuilder<CheckPointController>& t) {
  t.Field("haveNextCheckPoint", &CheckPointController::haveNextCheckPoint)
      .Field("NextCheckPoint", &CheckPointController::NextCheckPoint)
      .Field("targett", &CheckPointController::targett)
      .Field("fishToPick", &CheckPointController::fishToPick);
}

void CheckPointController::Start() {
  targett = Ref<lookAtPointer>(engine().FindObjectOfType<lookAtPointer>());
  if (lookAtPointer* arrow = targett.Get()) arrow->target = Ref<GameObject>(&gameObject());
}

void CheckPointController::OnTriggerEnter(Collider& other) {
  Log::Info("hit object" + name());
  // A second collider of the boat entering in the same step finds the checkpoint already passed.
  if (!other.CompareTag("PlayerC") || !gameObject().activeSelf()) return;
  if (haveNextCheckPoint) {
    NextCheckPoint->SetActive(true);
    gameObject().SetActive(false);
    // The arrow is optional: when Start found none, the chain still advances and just the pointing
    // is lost.
    if (lookAtPointer* arrow = targett.Get()) arrow->target = NextCheckPoint;
  } else {
    gameObject().SetActive(false);
  }
}

}  // namespace tw
