/*
 * Turns a boat's arrival at a trigger into the start of the work on foot. The trigger finds the
 * boat's main object, and Land lets the sequence run once: first the boat, its controls and its
 * camera are shut down, then the shore objects, the farmer and the field bar are brought up. At
 * the end the route arrow gets its first target and its list of riders.
 */
#include "game/level/FarmLanding.h"

#include "game/activities/FishingManControler.h"
#include "game/activities/Sliderfilling.h"
#include "game/activities/lookAtPointer.h"
#include "game/level/RouteArrowMount.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicles/RCC_Camera.h"

namespace tw {

TW_REGISTER_COMPONENT(FarmLanding);

void FarmLanding::Reflect(TypeBuilder<FarmLanding>& t) {
  t.Field("Ashore", &FarmLanding::Ashore)
      .Field("Farmer", &FarmLanding::Farmer)
      .Field("LandingPoint", &FarmLanding::LandingPoint)
      .Field("FirstTask", &FarmLanding::FirstTask)
      .Field("Riders", &FarmLanding::Riders)
      .Field("FieldBarMax", &FarmLanding::FieldBarMax)
      .Field("landed", &FarmLanding::landed);
}

void FarmLanding::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("PlayerC")) return;
  // The collider may sit on a child of the boat, so the object holding the rigidbody is preferred;
  // TieUp looks for its components there.
  Rigidbody* body = other.attachedRigidbody();
  Land(body ? body->gameObject() : other.gameObject());
}

void FarmLanding::Land(GameObject& boat) {
  if (landed) return;
  // Set before the work begins, so a second collider of the same boat, or a later return, does
  // nothing.
  landed = true;
  Log::Info("FarmLanding: the boat ties up at " + name() + "; the skipper goes ashore");
  TieUp(boat);
  GoAshore();
}

void FarmLanding::TieUp(GameObject& boat) {
  // A kinematic body no longer answers to forces or collisions, which keeps the boat where it
  // landed.
  if (auto* body = boat.GetComponent<Rigidbody>()) body->SetKinematic(true);
  if (auto* fisherman = boat.GetComponent<FishingManControler>()) {
    if (GameObject* controls = fisherman->ShipControls.Get()) controls->SetActive(false);
    if (Animator* skipper = fisherman->Player.Get()) skipper->gameObject().SetActive(false);
  }
  if (RCC_Camera* follow = engine().FindObjectOfType<RCC_Camera>()) follow->gameObject().SetActive(false);
}

void FarmLanding::GoAshore() {
  for (const Ref<GameObject>& shown : Ashore) {
    if (GameObject* g = shown.Get()) g->SetActive(true);
  }
  if (GameObject* farmer = Farmer.Get(); farmer && LandingPoint) {
    const Transform& at = LandingPoint->transform();
    farmer->transform().SetPositionAndRotation(at.position(), at.rotation());
    farmer->SetActive(true);
  }
  if (Sliderfilling* bar = Sliderfilling::Find()) {
    // Zero or less keeps the maximum the bar already has.
    if (FieldBarMax > 0.0f) bar->MaxValue = FieldBarMax;
    // The bar sits in the HUD, hidden in its panel until a farm is worked.
    for (Transform* t = &bar->transform(); t; t = t->parent()) {
      // The climb ends at the first object that is itself active. With the bar and its panel off
      // under an active canvas, two objects are switched on and the canvas ends the loop.
      if (t->gameObject().activeSelf()) break;
      t->gameObject().SetActive(true);
    }
  } else {
    Log::Error("FarmLanding: no field bar (Sliderfilling) in the loaded scenes");
  }
  if (auto* arrow = engine().FindObjectOfType<lookAtPointer>()) arrow->target = FirstTask;
  if (auto* mount = engine().FindObjectOfType<RouteArrowMount>()) mount->riders = Riders;
}

}  // namespace tw
