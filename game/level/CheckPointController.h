#pragma once
// One link of a level's checkpoint chain (also a fishing spot): at start points the route arrow
// at itself; when the player's vehicle ("PlayerC") enters, hands over to `NextCheckPoint` and
// turns the arrow, or simply switches off when it is the last.

#include "game/activities/FishingSpot.h"
#include "game/activities/lookAtPointer.h"
#include "platform/runtime/Engine.h"

namespace tw {

class CheckPointController : public Component, public FishingSpot {
 public:
  bool haveNextCheckPoint = false;
  Ref<GameObject> NextCheckPoint;
  Ref<lookAtPointer> targett;  // the route arrow, found at start
  int fishToPick = 0;          // which fish this spot yields

  static void Reflect(TypeBuilder<CheckPointController>& t);
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  int FishToPick() const override { return fishToPick; }
};

}  // namespace tw
