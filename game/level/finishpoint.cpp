/*
 * Runs a hold-to-finish timer through the trigger callbacks, with the fill of the HUD's bar as its
 * progress. Start has to find the HUD before a vehicle enters. Entry reveals the bar, each stay
 * step adds to it, and an exit resets it.
 */
#include "game/level/finishpoint.h"

#include "game/level/Gameplayhud.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Image.h"

namespace tw {

TW_REGISTER_COMPONENT(finishpoint);

void finishpoint::Start() { gp = Ref<Gameplayhud>(Gameplayhud::Instance()); }

void finishpoint::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("PlayerC")) return;
  gp->parkingFiller->gameObject().SetActive(true);
}

void finishpoint::OnTriggerStay(Collider& other) {
  if (!other.CompareTag("PlayerC")) return;
  if (Rigidbody* body = other.attachedRigidbody()) body->SetKinematic(true);
  Image& bar = *gp->parkingFiller;
  // The bar clamps to 0..1 like an image fill, so exactly 1 is reached after 5 s.
  bar.fillAmount = Mathf::Clamp01(bar.fillAmount + 0.2f * Time::DeltaTime());
  if (bar.fillAmount == 1.0f) {
    gameObject().SetActive(false);
    bar.fillAmount = 0.0f;
    gp->ShowLevelCompleteDialog();
  }
}

void finishpoint::OnTriggerExit(Collider& other) {
  (void)other;
  // Both references are checked here, so an exit with no HUD or bar does nothing.
  if (Gameplayhud* hud = gp.Get()) {
    if (Image* bar = hud->parkingFiller.Get()) bar->fillAmount = 0.0f;
  }
}

}  // namespace tw
