#include "game/level/rotateSkyBox.h"

namespace tw {

TW_REGISTER_COMPONENT(rotateSkyBox);

}  // namespace tw
