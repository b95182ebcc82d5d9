#pragma once
// Dashboard values of the car being driven, refreshed every frame for the HUD: speed (km/h),
// engine rpm, gear (0 = first, -1 = reverse), and whether a car is driven at all.

#include "platform/runtime/Component.h"

namespace tw {

class RCC_CarControllerV3;

class RCC_DashboardInputs : public Component {
 public:
  Ref<RCC_CarControllerV3> vehicle;  // the car shown; the first controllable car when unset
  float KMH = 0.0f;
  float RPM = 0.0f;
  int Gear = 0;
  bool engineRunning = false;
  bool hasVehicle = false;

  static void Reflect(TypeBuilder<RCC_DashboardInputs>& t);
  void Update() override;
};

}  // namespace tw
