/*
 * Copies one car's state into plain fields for the HUD to read. A `vehicle` that is set wins, even
 * while it refuses control; otherwise the first car found that accepts control is shown.
 */
#include "platform/vehicles/RCC_DashboardInputs.h"

#include "platform/runtime/Engine.h"
#include "platform/vehicles/RCC_CarControllerV3.h"

namespace tw {

void RCC_DashboardInputs::Reflect(TypeBuilder<RCC_DashboardInputs>& t) {
  t.Field("vehicle", &RCC_DashboardInputs::vehicle)
      .Field("KMH", &RCC_DashboardInputs::KMH)
      .Field("RPM", &RCC_DashboardInputs::RPM)
      .Field("Gear", &RCC_DashboardInputs::Gear)
      .Field("engineRunning", &RCC_DashboardInputs::engineRunning)
      .Field("hasVehicle", &RCC_DashboardInputs::hasVehicle);
}

void RCC_DashboardInputs::Update() {
  RCC_CarControllerV3* car = vehicle.Get();
  // The car found here is not stored in `vehicle`, so the search runs again next frame and follows
  // whichever car has control then.
  if (!car) {
    for (RCC_CarControllerV3* c : engine().FindObjectsOfType<RCC_CarControllerV3>()) {
      if (c->canControl) {
        car = c;
        break;
      }
    }
  }
  hasVehicle = car != nullptr;
  if (!car) {
    KMH = RPM = 0.0f;
    Gear = 0;
    engineRunning = false;
    return;
  }
  KMH = car->speed();
  RPM = car->engineRPM();
  Gear = car->currentGear();
  engineRunning = car->engineRunning;
}

TW_REGISTER_COMPONENT(RCC_DashboardInputs);

}  // namespace tw
