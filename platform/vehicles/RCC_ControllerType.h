#pragma once
// Where the car controllers read their driver input from.

namespace tw {

enum class RCC_ControllerType { Keyboard = 0, Mobile = 1 };

}  // namespace tw
