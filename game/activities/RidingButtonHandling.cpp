/*
 * Switches a machine between ridden and parked by toggling scene objects, its body's kinematic
 * flag, its smoke and its scripts. Each button handler does the immediate part, starts the
 * transition camera and queues the rest by name: Enabling after mounting, thirdPerson after
 * dismounting. The seat, smoke and body are looked up when needed, and a missing one throws, which
 * leaves the later steps of that press undone.
 */
#include "game/activities/RidingButtonHandling.h"

#include "game/activities/MachineLookup.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(RidingButtonHandling);

void RidingButtonHandling::Reflect(TypeBuilder<RidingButtonHandling>& t) {
  t.Field("Ridingbutton", &RidingButtonHandling::Ridingbutton)
      .Field("UnRidingbutton", &RidingButtonHandling::UnRidingbutton)
      .Field("HideableObject", &RidingButtonHandling::HideableObject)
      .Field("ShowableObject", &RidingButtonHandling::ShowableObject)
      .Field("RidingPointGameobject", &RidingButtonHandling::RidingPointGameobject)
      .Field("DriverPerson", &RidingButtonHandling::DriverPerson)
      .Field("DriverAnim", &RidingButtonHandling::DriverAnim)
      .Field("ThirdPerson", &RidingButtonHandling::ThirdPerson)
      .Field("Machine", &RidingButtonHandling::Machine)
      .Field("MachineCamera", &RidingButtonHandling::MachineCamera)
      .Field("ThirdpersonCamera", &RidingButtonHandling::ThirdpersonCamera)
      .Field("CameraTrauck", &RidingButtonHandling::CameraTrauck)
      .Field("CameraWaitTime", &RidingButtonHandling::CameraWaitTime)
      .Field("InvokeTime", &RidingButtonHandling::InvokeTime)
      .Field("InvokeTimeforMachine", &RidingButtonHandling::InvokeTimeforMachine)
      .Field("LevelNO", &RidingButtonHandling::LevelNO);
  // "Enabling" and "thirdPerson" are also passed as strings to Invoke, so the spellings must stay
  // the same in both places.
  t.Method("MachineEnabvlingComponent", &RidingButtonHandling::MachineEnabvlingComponent)
      .Method("MachineDisabvlingComponent", &RidingButtonHandling::MachineDisabvlingComponent)
      .Method("Enabling", &RidingButtonHandling::Enabling)
      .Method("thirdPerson", &RidingButtonHandling::thirdPerson);
}

// Replaces any value the scene gave LevelNO, with 0 as the default when nothing is stored.
void RidingButtonHandling::Start() { LevelNO = engine().prefs().GetInt(PrefsKeys::kLevelNo, 0); }

// ---------------------------------------------------------------------------------------------
// Mounting

void RidingButtonHandling::MachineEnabvlingComponent() {
  // Only queued here: at the default delay the body is already free and the smoke on for a second
  // before the scripts are enabled.
  Invoke("Enabling", InvokeTimeforMachine);
  SetKinematic(false);
  SetSmoke(true);
  RidingPointGameobject->SetActive(false);

  UnRidingbutton->SetActive(true);
  Ridingbutton->SetActive(false);
  DriverPerson->SetActive(true);
  DriverAnim->SetBool("riding", true);
  // The lookup starts inside this machine, so another machine's seat is used only when this one
  // has no active "FarmerChild".
  GameObject* seat = MachineLookup::Named(*Machine, "FarmerChild");
  if (!seat) throw MissingReferenceError("RidingButtonHandling: no seat \"FarmerChild\" on " + Machine->name());
  Transform& walker = ThirdPerson->transform();
  // Parenting keeps his world pose, so the next line has to move him onto the seat. From then on
  // he rides along as a child, which is how dismounting finds him where the machine has stopped.
  walker.SetParent(&seat->transform(), true);
  walker.SetPositionAndRotation(seat->transform().position(), seat->transform().rotation());
  ThirdPerson->SetActive(false);
  ThirdpersonCamera->SetActive(false);
  MachineCamera->SetActive(true);

  StartCoroutine(CameraTransition(), "CameraTransition");
}

void RidingButtonHandling::Enabling() {
  SetScripts(true);
  // Paired by index: a shorter HideableObject ends the loop where it ends.
  for (size_t i = 0; i < ShowableObject.size(); ++i) {
    // Showing comes before the length check. With three objects to show and two to hide, all three
    // are shown, two are hidden and the error is logged at i = 2; a fourth would stay untouched.
    // Surplus entries in HideableObject are left as they are, without an error.
    ShowableObject[i]->SetActive(true);
    if (i >= HideableObject.size()) {
      Log::Error("RidingButtonHandling on '" + name() + "': " + std::to_string(ShowableObject.size()) +
                 " objects to show while riding, " + std::to_string(HideableObject.size()) + " to hide");
      break;
    }
    HideableObject[i]->SetActive(false);
  }
}

// ---------------------------------------------------------------------------------------------
// Dismounting

void RidingButtonHandling::MachineDisabvlingComponent() {
  // Takes effect at once, whereas mounting leaves the scripts to the delayed Enabling.
  SetScripts(false);
  for (size_t i = 0; i < HideableObject.size(); ++i) {
    // Here the check comes before either object is touched: with three to show on foot and two to
    // hide, the third stays hidden.
    if (i >= ShowableObject.size()) {
      Log::Error("RidingButtonHandling on '" + name() + "': " + std::to_string(HideableObject.size()) +
                 " objects to show on foot, " + std::to_string(ShowableObject.size()) + " to hide");
      break;
    }
    ShowableObject[i]->SetActive(false);
    HideableObject[i]->SetActive(true);
  }
  SetSmoke(false);
  RidingPointGameobject->SetActive(true);
  SetKinematic(true);

  Ridingbutton->SetActive(true);
  UnRidingbutton->SetActive(false);
  // The seated model stays visible with "riding" off until thirdPerson hides it, `InvokeTime`
  // seconds later.
  DriverAnim->SetBool("riding", false);
  // The walking farmer stays where the seat was, still hidden, until thirdPerson shows him.
  ThirdPerson->transform().SetParent(nullptr, true);
  Invoke("thirdPerson", InvokeTime);

  StartCoroutine(CameraTransition(), "CameraTransition");
}

void RidingButtonHandling::thirdPerson() {
  // Up to this point the machine's camera has stayed on, so both cameras and both farmer models
  // change over in one call.
  MachineCamera->SetActive(false);
  ThirdPerson->SetActive(true);
  ThirdpersonCamera->SetActive(true);
  DriverPerson->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Steps

Routine RidingButtonHandling::CameraTransition() {
  // Runs beside the Invoke delays: by default the queued step comes at 1 second, while this camera
  // is still on until 2.
  CameraTrauck->SetActive(true);
  co_await WaitForSeconds(CameraWaitTime);
  CameraTrauck->SetActive(false);
}

void RidingButtonHandling::SetSmoke(bool on) {
  GameObject* smoke = MachineLookup::Named(*Machine, "smoke");
  ParticleSystem* particles = smoke ? smoke->GetComponent<ParticleSystem>() : nullptr;
  if (!particles) throw MissingReferenceError("RidingButtonHandling: no \"smoke\" particles on " + Machine->name());
  // Switching off ends emission only and does not stop the system, so Play is needed just when it
  // is not already running.
  particles->SetEmissionEnabled(on);
  if (on && !particles->isPlaying()) particles->Play();
}

void RidingButtonHandling::SetScripts(bool enabled) {
  // Covers the components on the Machine object itself; scripts on its child objects keep their
  // state.
  for (Component* script : MachineLookup::Scripts(*Machine)) script->SetEnabled(enabled);
}

void RidingButtonHandling::SetKinematic(bool kinematic) {
  // The body must sit on the Machine object itself; one on a child or parent is not looked for.
  Rigidbody* body = Machine->GetComponent<Rigidbody>();
  if (!body) throw MissingReferenceError("RidingButtonHandling: the machine " + Machine->name() + " has no Rigidbody");
  body->SetKinematic(kinematic);
}

}  // namespace tw
