#include "game/level/levelwinshow.h"

namespace tw {

TW_REGISTER_COMPONENT(levelwinshow);

}  // namespace tw
