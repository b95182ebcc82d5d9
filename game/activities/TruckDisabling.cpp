/*
 * Reads the level number once in Awake and lets Start act on that copy. The stored number counts
 * from 0, so 6 goes with `TrollyLevel7` and 7 with `TrollyLevel8`.
 */
#include "game/activities/TruckDisabling.h"

#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(TruckDisabling);

void TruckDisabling::Reflect(TypeBuilder<TruckDisabling>& t) {
  t.Field("TrukOffable", &TruckDisabling::TrukOffable)
      .Field("TrollyLevel7", &TruckDisabling::TrollyLevel7)
      .Field("TrollyLevel8", &TruckDisabling::TrollyLevel8)
      .Field("ParticaljooinntPoint", &TruckDisabling::ParticaljooinntPoint)
      .Field("levelno", &TruckDisabling::levelno);
}

void TruckDisabling::Awake() {
  levelno = engine().prefs().GetInt(PrefsKeys::kLevelNo, 0);
  // As a child of the truck, the trolley follows its movement and its active state.
  if (levelno == 6) TrollyLevel7->transform().SetParent(&TrukOffable->transform(), true);
  if (levelno == 7) TrollyLevel8->transform().SetParent(&TrukOffable->transform(), true);
}

void TruckDisabling::Start() {
  // Other values switch the truck on, including 6 and 7, where a trolley hangs below it.
  const bool off = levelno == 0 || levelno == 2 || levelno == 5;
  TrukOffable->SetActive(!off);
  if (levelno == 6 || levelno == 7) ParticaljooinntPoint->SetActive(false);
}

}  // namespace tw
