#pragma once
// The fisherman of one player boat, on the boat's object (the one with its Rigidbody). Entering a
// "StopForFishing" trigger (once per spot) stops the boat and runs a fixed 17 s sequence in game time: idle with
// the rod, cast (sound 9), reel (sound 10), the catch shown on the boat (sound 5) and counted in
// "Fish" + kind, its picture on screen, then control back to the player. Main thread only.

#include <cstdint>
#include <set>
#include <vector>

#include "platform/runtime/Engine.h"

namespace tw {

class Animator;

class FishingManControler : public Component {
 public:
  Ref<Animator> Player;                     // the fisherman's animator
  Ref<GameObject> ShipControls;             // the boat's on-screen driving controls
  Ref<GameObject> Camera;                   // the fishing camera, off outside the sequence
  Ref<GameObject> RccCam;                   // the vehicle follow camera; the RCC_Camera's object when empty
  Ref<GameObject> Pole;                     // the fishing rod model
  Ref<GameObject> FishesActive;             // the object carrying the FishesToEnable to show the catch
  Ref<GameObject> SoundManager;             // the sound service object, found by the tag "Sound" at start
  std::vector<Ref<GameObject>> fishImages;  // one on-screen fish picture per kind
  int fishToPick = 0;                       // kind being fished now; taken from the spot

  static void Reflect(TypeBuilder<FishingManControler>& t);

  void Start() override;
  void OnTriggerEnter(Collider& oth) override;

  // Sequence steps, each scheduling the next by name in game time.
  void StartWalking();
  void StartWalking1();
  void FishingIdle();
  void IsCast();
  void IsReel();
  void EndFishing();
  void wait();
  void FishImageVanish();

 private:
  // Plays effect `id` through the sound service; a missing service is logged and skipped.
  void PlaySound(int id);
  // The picture of kind `fishToPick`, or nullptr with an error logged.
  GameObject* FishImage();
  void SetKinematic(bool kinematic);

  // The spots that have started a sequence (instance ids): a boat's several colliders entering one
  // spot in the same physics step, or the boat coming back to it, start one catch only.
  std::set<int64_t> spotsFished_;
};

}  // namespace tw
