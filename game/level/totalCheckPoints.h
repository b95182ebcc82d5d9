#pragma once
// A marker on a level's checkpoint group; no behaviour.

#include "platform/runtime/Engine.h"

namespace tw {

class totalCheckPoints : public Component {};

}  // namespace tw
