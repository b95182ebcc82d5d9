#pragma once
// The farm pier that ends a farm mission's sea route: the player's boat ("PlayerC") reaching it ties
// up — held still, its driving controls and the follow camera put away, the skipper off the deck —
// and the skipper goes ashore to work the farm: the `Ashore` objects show (the walking farmer, his
// camera, the farm controls and the task's hint), the farmer steps off at `LandingPoint`, the
// field bar comes up on the HUD (`FieldBarMax` sets its maximum when not 0), and the route arrow
// hovers over whoever the player is now (`Riders`) and points at `FirstTask`. Once per level.
// Main thread only.

#include <vector>

#include "platform/runtime/Engine.h"

namespace tw {

class FarmLanding : public Component {
 public:
  std::vector<Ref<GameObject>> Ashore;  // shown when the skipper lands
  Ref<GameObject> Farmer;               // the walking farmer
  Ref<GameObject> LandingPoint;         // where he steps ashore
  Ref<GameObject> FirstTask;            // the route arrow's target once ashore
  std::vector<Ref<GameObject>> Riders;  // the arrow hovers over the first active one of these
  float FieldBarMax = 0.0f;             // the field bar's maximum for this farm; 0 keeps the bar's own
  bool landed = false;                  // the skipper has gone ashore

  static void Reflect(TypeBuilder<FarmLanding>& t);
  void OnTriggerEnter(Collider& other) override;

  // Ties `boat` up and sends the skipper ashore (what reaching the pier does); once only.
  void Land(GameObject& boat);

 private:
  void TieUp(GameObject& boat);
  void GoAshore();
};

}  // namespace tw
