/*
 * Runs the catch as a chain of timed steps, each setting animator flags and scheduling the next by
 * its registered name. Entering a spot takes the camera, the controls and the boat's motion away;
 * they come back in two stages, the camera in EndFishing and the rest in FishImageVanish.
 * `fishToPick` is set on entry and read by the later steps to choose the model, the counter and
 * the picture. Counted from entry, the steps fall at 1, 4, 8, 13, 15 and 17 s.
 */
#include "game/activities/FishingManControler.h"

#include "game/activities/FishesToEnable.h"
#include "game/activities/FishingSpot.h"
#include "game/activities/LevelHud.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicles/RCC_Camera.h"
#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(FishingManControler);

void FishingManControler::Reflect(TypeBuilder<FishingManControler>& t) {
  t.Field("Player", &FishingManControler::Player)
      .Field("ShipControls", &FishingManControler::ShipControls)
      .Field("Camera", &FishingManControler::Camera)
      .Field("RccCam", &FishingManControler::RccCam)
      .Field("Pole", &FishingManControler::Pole)
      .Field("FishesActive", &FishingManControler::FishesActive)
      .Field("SoundManager", &FishingManControler::SoundManager)
      .Field("fishImages", &FishingManControler::fishImages)
      .Field("fishToPick", &FishingManControler::fishToPick);
  // Invoke finds the steps by these names, so a renamed step must be changed here and in the call
  // that schedules it.
  t.Method("StartWalking", &FishingManControler::StartWalking)
      .Method("StartWalking1", &FishingManControler::StartWalking1)
      .Method("FishingIdle", &FishingManControler::FishingIdle)
      .Method("IsCast", &FishingManControler::IsCast)
      .Method("IsReel", &FishingManControler::IsReel)
      .Method("EndFishing", &FishingManControler::EndFishing)
      .Method("wait", &FishingManControler::wait)
      .Method("FishImageVanish", &FishingManControler::FishImageVanish);
}

void FishingManControler::Start() {
  SoundManager = Ref<GameObject>(engine().FindWithTag("Sound"));
  // A boat template cannot point at the level's follow camera; it is found by its type instead,
  // switched off or not (an opening cut-scene may have put it away for a moment).
  if (!RccCam) {
    if (RCC_Camera* follow = engine().FindObjectOfType<RCC_Camera>(true))
      RccCam = Ref<GameObject>(&follow->gameObject());
  }
  Camera->SetActive(false);
  Pole->SetActive(true);
}

void FishingManControler::OnTriggerEnter(Collider& oth) {
  if (!oth.CompareTag("StopForFishing")) return;
  // The insert reports false for an id already in the set, so a repeated entry ends here before
  // anything is switched.
  if (!spotsFished_.insert(oth.gameObject().GetInstanceID()).second) return;
  RccCam->SetActive(false);
  Camera->SetActive(true);
  GameObject& spot = oth.gameObject();
  // The spot is asked through the FishingSpot interface, so this code does not depend on the
  // checkpoint class behind it.
  if (const FishingSpot* checkpoint = spot.GetComponent<FishingSpot>()) {
    fishToPick = checkpoint->FishToPick();
  } else {
    Log::Error("FishingManControler: fishing spot '" + spot.name() + "' has no CheckPointController; fishing kind " +
               std::to_string(fishToPick) + " again");
  }
  // A kinematic body ignores forces, so the boat holds still for the whole sequence;
  // FishImageVanish undoes this.
  SetKinematic(true);
  ShipControls->SetActive(false);
  Invoke("FishingIdle", 1.0f);
}

// Another way into the chain: it plays the walk and joins at FishingIdle after 1 s, where
// StartWalking1 allows 3 s. Neither stops the boat nor changes the cameras.
void FishingManControler::StartWalking() {
  Player->SetBool("IsWalking", true);
  Invoke("FishingIdle", 1.0f);
}

void FishingManControler::StartWalking1() {
  Player->SetBool("IsWalking", true);
  Invoke("FishingIdle", 3.0f);
}

// Entry point shared by the trigger and both walking starts; from here to the release takes 16 s.
void FishingManControler::FishingIdle() {
  Pole->SetActive(true);
  Player->SetBool("IsFishingIdle", true);
  Invoke("IsCast", 3.0f);
}

void FishingManControler::IsCast() {
  Player->SetBool("IsFishingIdle", false);
  Player->SetBool("IsCasting", true);
  Invoke("IsReel", 4.0f);
  PlaySound(9);
}

// Clears the flags of both earlier poses, so reeling is the only one of the three fishing flags
// left set.
void FishingManControler::IsReel() {
  Player->SetBool("IsReeling", true);
  Player->SetBool("IsFishingIdle", false);
  Player->SetBool("IsCasting", false);
  Invoke("EndFishing", 5.0f);
  PlaySound(10);
}

void FishingManControler::EndFishing() {
  // The follow camera returns now, 4 s before the controls do, so the catch is seen on the boat
  // from outside.
  RccCam->SetActive(true);
  Camera->SetActive(false);
  // A kind without a model is logged and not counted; the sequence still ends so the boat is
  // released rather than left stopped for good.
  FishesToEnable* fishes = FishesActive ? FishesActive->GetComponent<FishesToEnable>() : nullptr;
  // Falls back to the scene's instance when the reference is empty or its object lacks the
  // component.
  if (!fishes) fishes = FishesToEnable::Instance();
  if (!fishes) {
    Log::Error("FishingManControler: no FishesToEnable to show fish " + std::to_string(fishToPick));
  } else if (fishes->EnableFishContainer(fishToPick)) {
    const std::string key = PrefsKeys::Key(PrefsKeys::kFishPrefix, fishToPick);
    // A kind never caught reads as 0 and is stored as 1; at the largest int the count stays there
    // instead of wrapping.
    engine().prefs().SetInt(key, Mathf::SaturatingAdd(engine().prefs().GetInt(key, 0), 1));
    // The HUD is optional: the catch is already stored by the time it is told.
    if (LevelHud* hud = LevelHud::Find()) hud->ReportCatch(fishToPick);
  }
  // Drops all three pose flags, so the next spot starts the animator from the same state.
  Player->SetBool("IsFishingIdle", false);
  Player->SetBool("IsCasting", false);
  Player->SetBool("IsReeling", false);
  Invoke("wait", 2.0f);
  PlaySound(5);
}

// Runs 2 s after the catch appears; the hiding step is scheduled even when there is no picture,
// because that step also frees the boat.
void FishingManControler::wait() {
  if (GameObject* image = FishImage()) image->SetActive(true);
  Invoke("FishImageVanish", 2.0f);
}

void FishingManControler::FishImageVanish() {
  if (GameObject* image = FishImage()) image->SetActive(false);
  // Done whether or not a picture was found, so a kind without one still gives control back.
  ShipControls->SetActive(true);
  SetKinematic(false);
}

void FishingManControler::PlaySound(int id) {
  // Reached by message so a scene without the sound service still fishes.
  if (!SoundManager || !SoundManager->SendMessage("PlaySound", id)) {
    Log::Error("FishingManControler: no sound service (object tagged \"Sound\" with PlaySound) for sound " +
               std::to_string(id));
  }
}

GameObject* FishingManControler::FishImage() {
  // Checks the range before indexing and then the slot itself, so both a short list and an empty
  // entry give nullptr.
  if (fishToPick < 0 || static_cast<size_t>(fishToPick) >= fishImages.size() || !fishImages[fishToPick]) {
    Log::Error("FishingManControler: no fish picture " + std::to_string(fishToPick) + " (" +
               std::to_string(fishImages.size()) + " pictures)");
    return nullptr;
  }
  return fishImages[fishToPick].Get();
}

void FishingManControler::SetKinematic(bool kinematic) {
  auto* body = GetComponent<Rigidbody>();
  // Without a body the sequence still runs on its timers; only the stopping and releasing are
  // skipped.
  if (!body) {
    Log::Error("FishingManControler on '" + gameObject().name() + "': no Rigidbody to stop");
    return;
  }
  body->SetKinematic(kinematic);
}

}  // namespace tw
