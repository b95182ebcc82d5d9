/*
 * Leaves the time scale untouched when a HUD is found, even if it is 0.
 */
#include "game/activities/PlayTime.h"

#include "game/activities/LevelHud.h"
#include "platform/runtime/Time.h"

namespace tw {

bool PlayTime::StartUnlessHeld() {
  if (LevelHud::Find()) return false;
  Time::SetTimeScale(1.0f);
  return true;
}

}  // namespace tw
