#pragma once
// The car package's settings for one engine: input source and whether parked cars keep their
// engines running.

#include "platform/runtime/Engine.h"
#include "platform/vehicles/RCC_ControllerType.h"

namespace tw {

class RCC_Settings : public EngineService {
 public:
  explicit RCC_Settings(Engine& engine);

  // The settings of the current engine.
  static RCC_Settings& Instance();

  bool keepEnginesAlive = true;  // leaving a car does not stop its engine
  RCC_ControllerType controllerType = RCC_ControllerType::Mobile;
  float maxSteerSpeedReduction = 0.6f;  // share of steer lost at top speed
};

}  // namespace tw
