#pragma once
// On a machine's trigger: while a vehicle that may join it (a collider tagged "CAR") is near, the
// joint button shows. Main thread only.

#include "platform/runtime/Engine.h"

namespace tw {

class MachinesHandler : public Component {
 public:
  Ref<GameObject> JointButton;  // shown while a "CAR" is in the trigger

  static void Reflect(TypeBuilder<MachinesHandler>& t) { t.Field("JointButton", &MachinesHandler::JointButton); }
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace tw
