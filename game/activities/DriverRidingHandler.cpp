/*
 * Pairs trigger entry with trigger exit through one helper, so a mount button is shown and hidden
 * by the same tag test. The level number is read once at start and plays no part in that choice.
 */
#include "game/activities/DriverRidingHandler.h"

#include "platform/physics/Collider.h"
#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(DriverRidingHandler);

void DriverRidingHandler::Reflect(TypeBuilder<DriverRidingHandler>& t) {
  t.Field("Ridingbutton", &DriverRidingHandler::Ridingbutton)
      .Field("RidingbuttonThreasure", &DriverRidingHandler::RidingbuttonThreasure)
      .Field("LevelNumber", &DriverRidingHandler::LevelNumber);
}

void DriverRidingHandler::Start() { LevelNumber = engine().prefs().GetInt(PrefsKeys::kLevelNo, 0); }

void DriverRidingHandler::OnTriggerEnter(Collider& other) { ShowFor(other, true); }

void DriverRidingHandler::OnTriggerExit(Collider& other) { ShowFor(other, false); }

// A collider with neither tag leaves both buttons as they are.
void DriverRidingHandler::ShowFor(const Collider& other, bool shown) {
  if (other.CompareTag("ridingPoint")) RidingbuttonThreasure->SetActive(shown);
  if (other.CompareTag("ridingPointTractor")) Ridingbutton->SetActive(shown);
}

}  // namespace tw
