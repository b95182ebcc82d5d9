/*
 * Writes the shared time scale once, so an earlier pause ends here.
 */
#include "game/activities/StopRotation.h"

#include "platform/runtime/Time.h"

namespace tw {

TW_REGISTER_COMPONENT(StopRotation);

void StopRotation::Start() { Time::SetTimeScale(1.0f); }

}  // namespace tw
