/*
 * Registers a component that adds no members to its base.
 */
#include "game/level/totalCheckPoints.h"

namespace tw {

TW_REGISTER_COMPONENT(totalCheckPoints);

}  // namespace tw
