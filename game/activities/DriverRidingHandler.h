#pragma once
// On the walking farmer: while he stands at a riding point the matching mount button shows — the
// tractor's at a "ridingPointTractor", the other machine's at a "ridingPoint" — and leaving the
// point hides it again. Main thread only.

#include "platform/runtime/Engine.h"

namespace tw {

class DriverRidingHandler : public Component {
 public:
  Ref<GameObject> Ridingbutton;           // mount button of the tractor
  Ref<GameObject> RidingbuttonThreasure;  // mount button of the machine at a "ridingPoint"
  int32_t LevelNumber = 0;                // "LevelNo" when the component starts

  static void Reflect(TypeBuilder<DriverRidingHandler>& t);
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void ShowFor(const Collider& other, bool shown);
};

}  // namespace tw
