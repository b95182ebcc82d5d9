#pragma once
// Mounting and dismounting one rideable machine by swapping objects: on mount the machine is let
// go (no longer kinematic), its exhaust smokes, the seated farmer and the machine's camera show and
// the walking farmer is parked, hidden, on the seat "FarmerChild"; the machine's own scripts start
// `InvokeTimeforMachine` seconds later. Dismounting reverses it and shows the walking farmer at the
// seat `InvokeTime` seconds later. A short transition camera runs either way. Nothing is created or
// destroyed. The mount and dismount buttons are bound in the scene. Main thread only.

#include <vector>

#include "platform/runtime/Engine.h"

namespace tw {

class Animator;

class RidingButtonHandling : public Component {
 public:
  Ref<GameObject> Ridingbutton;                 // mount button
  Ref<GameObject> UnRidingbutton;               // dismount button
  std::vector<Ref<GameObject>> HideableObject;  // shown on foot, hidden while riding
  std::vector<Ref<GameObject>> ShowableObject;  // shown while riding; paired by index with HideableObject
  Ref<GameObject> RidingPointGameobject;        // this machine's riding point marker
  Ref<GameObject> DriverPerson;                 // the farmer model seated in the machine
  Ref<Animator> DriverAnim;                     // the seated model's animator
  Ref<GameObject> ThirdPerson;                  // the walking farmer
  Ref<GameObject> Machine;                      // the machine: its rigid body and its own scripts
  Ref<GameObject> MachineCamera;                // camera while riding
  Ref<GameObject> ThirdpersonCamera;            // camera on foot
  Ref<GameObject> CameraTrauck;                 // short transition camera
  float CameraWaitTime = 2.0f;                  // seconds the transition camera stays on
  float InvokeTime = 1.0f;                      // seconds from dismount to the walking farmer shown
  float InvokeTimeforMachine = 1.0f;            // seconds from mount to the machine's scripts starting
  int32_t LevelNO = 0;                          // "LevelNo" when the component starts

  static void Reflect(TypeBuilder<RidingButtonHandling>& t);
  void Start() override;

  // The mount button.
  void MachineEnabvlingComponent();
  // The dismount button.
  void MachineDisabvlingComponent();
  // Mount's delayed step: the machine's scripts on, the riding objects shown.
  void Enabling();
  // Dismount's delayed step: the walking farmer and his camera back.
  void thirdPerson();

 private:
  Routine CameraTransition();
  // The machine's exhaust particles on or off; a machine without "smoke" stops the handler here.
  void SetSmoke(bool on);
  void SetScripts(bool enabled);
  void SetKinematic(bool kinematic);
};

}  // namespace tw
