#pragma once
// One boat model of the vehicle-selection screen: when switched on it frames the scene camera and
// publishes its figures to the SpecificationBar displays; while shown it bobs and rolls
// gently as if afloat, on scaled game time. Main thread only.

#include <vector>

#include "platform/runtime/Engine.h"

namespace tw {

class Camera;
class SpecificationBar;

class Boat : public Component {
 public:
  float fieldOfView = 50.0f;          // vertical field of view, degrees, while this model is shown
  Ref<Camera> mainCamera;             // camera to frame; the first in the scene when empty
  float orgY = 0.0f;                  // world height at start; the bobbing is centred on it
  float waveSpeed = 1.0f;             // radians per second of both sine motions
  float moveDis = 0.2f;               // world units, amplitude of the bobbing
  std::vector<float> specifications;  // one fill fraction 0..1 per specification bar
  Ref<SpecificationBar> specBar;      // receiver of the figures; the first in the scene when empty

  static void Reflect(TypeBuilder<Boat>& t);

  void OnEnable() override;
  void Start() override;
  void Update() override;
};

}  // namespace tw
