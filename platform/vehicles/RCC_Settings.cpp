#include "platform/vehicles/RCC_Settings.h"

namespace tw {

RCC_Settings::RCC_Settings(Engine& engine) {
  // Desktop builds drive from the keyboard unless the settings file says otherwise.
  if (engine.settings().Has("rcc.controllerType")) {
    controllerType =
        engine.settings().GetInt("rcc.controllerType") == 0 ? RCC_ControllerType::Keyboard : RCC_ControllerType::Mobile;
  }
  keepEnginesAlive = engine.settings().GetBool("rcc.keepEnginesAlive", keepEnginesAlive);
}

RCC_Settings& RCC_Settings::Instance() { return Engine::Current().GetService<RCC_Settings>(); }

}  // namespace tw
