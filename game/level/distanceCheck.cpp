/*
 * Polls the saved episode number each frame; a missing key counts as 0, which ends Update before
 * the object lookup.
 */
#include "game/level/distanceCheck.h"

#include "util/PrefsKeys.h"

namespace tw {

TW_REGISTER_COMPONENT(distanceCheck);

void distanceCheck::Update() {
  if (engine().prefs().GetInt(PrefsKeys::kCurrentEpisode, 0) != 1) return;
  if (!engine().Find("1")) return;
}

}  // namespace tw
