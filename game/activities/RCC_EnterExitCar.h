#pragma once
// On a road vehicle of the car package: the walking player's "Act" (his root object as the
// argument) seats him — hidden inside the vehicle, the follow camera on it, the dashboard bound to
// it, the engine started — and GetOut() puts him back beside it, upright, at "Get Out Position"
// (created 3 m to the vehicle's left when none is given).
//
// Leaving: for `waitTime` seconds after an entry the get-out control is held back (`temp`); after
// that the get-out button shows and GetOut() (the button, bound in the scene) puts the player out.
// The package's own rule put the player out on the mobile controller type as soon as the guard
// ended, so a road vehicle could not be driven on a phone; here the guard only holds the control
// back, and an "Act" within `waitTime` of leaving is ignored, so a walking player whose get-in runs
// by itself is not put straight back in. On the keyboard controller type the E key leaves as well.
// Main thread only.

#include "platform/runtime/Engine.h"

namespace tw {

class RCC_CarControllerV3;

class RCC_EnterExitCar : public Component {
 public:
  Ref<RCC_CarControllerV3> carController;  // the vehicle's controller; the own object's when empty
  Ref<GameObject> carCamera;               // the follow camera; the first package camera in the scenes
  Ref<GameObject> player;                  // the walking player's root object, set on entry
  Ref<GameObject> dashboard;               // the dashboard display; the first in the scenes, if any
  Ref<GameObject> getOutPosition;          // where the player is put on leaving; created when empty
  Ref<GameObject> getOutButton;            // shown while the player may leave
  bool isPlayerIn = false;                 // the player is inside
  bool opened = false;                     // an entry has happened and no exit yet
  float waitTime = 1.0f;                   // seconds of guard after an entry (and after an exit)
  bool temp = false;                       // guard flag: true during the guard and after an exit
  static bool GetOutFlag;                  // enables the leave rule; written by nothing else

  static void Reflect(TypeBuilder<RCC_EnterExitCar>& t);
  void Awake() override;
  void Start() override;
  void Update() override;

  // The walking player asks to enter (his root object).
  void Act(Ref<GameObject> playerRoot);
  void GetIn();
  // Puts the player out; the get-out button.
  void GetOut();

 private:
  Routine Entry(Ref<GameObject> playerRoot);
  Routine DashboardOffAtFrameEnd();
  double leftAt_ = -1e9;  // game time of the last exit
};

}  // namespace tw
