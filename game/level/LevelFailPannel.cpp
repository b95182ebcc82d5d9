/*
 * Registers the fail dialog's counter, whose counting is inherited from OutcomeCounter.
 */
#include "game/level/LevelFailPannel.h"

namespace tw {

TW_REGISTER_COMPONENT(LevelFailPannel);

}  // namespace tw
