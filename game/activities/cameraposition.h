#pragma once
// Glides a camera to a target pose (about dt of the remaining way per frame), then, once the
// camera has pitched far enough down (quaternion x above 0.6), turns it about the world vertical
// at 15 degrees per second for ever. Main thread only.

#include "platform/runtime/Engine.h"

namespace tw {

class cameraposition : public Component {
 public:
  Ref<GameObject> Cameraa;            // the camera object that is moved
  Ref<GameObject> Targetedpofrocame;  // the object whose world pose is the glide's goal
  bool camLerp = true;                // true while gliding; once false never true again

  static void Reflect(TypeBuilder<cameraposition>& t);
  void Update() override;
};

}  // namespace tw
