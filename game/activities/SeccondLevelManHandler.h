#pragma once
// Sowing on foot, on a player object that stays active while its two farmer models swap: walking
// into a "field" volume swaps the usual farmer for the sowing one (same pose), leaving swaps them
// back, and every physics step inside a field with any stick input adds 0.05 to the field bar.
// Main thread only.

#include "platform/runtime/Engine.h"

namespace tw {

class Sliderfilling;

class SeccondLevelManHandler : public Component {
 public:
  Ref<GameObject> MainPlayer;      // the farmer as normally shown
  Ref<GameObject> BeejWalaPlayer;  // the farmer model sowing seed
  Ref<Sliderfilling> sliderValue;  // the field bar; the one in the loaded scenes when empty

  static constexpr float kPerStep = 0.05f;  // progress per physics step of sowing

  static void Reflect(TypeBuilder<SeccondLevelManHandler>& t);
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  static void Swap(GameObject& from, GameObject& to);
};

}  // namespace tw
