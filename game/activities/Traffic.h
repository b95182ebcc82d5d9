#pragma once
// A traffic vehicle that drives a loop of waypoints for ever: forward at `speed`, turning toward
// the current waypoint, spinning its wheels. Passing a waypoint trigger (tag "P") advances the
// loop; the passed waypoints come back 3 s after a lap closes.

#include <vector>

#include "platform/runtime/Engine.h"

namespace tw {

class Traffic : public Component {
 public:
  float speed = 5.0f;                   // units per second along the own forward axis
  Ref<GameObject> waypoints;            // parent whose children are the waypoints, in driving order
  int i = 0;                            // index of the waypoint being driven to
  float wheel_rotation_speed = 30.0f;   // wheel spin, degrees per unit of distance
  std::vector<Ref<GameObject>> wheels;  // the four wheel models

  static void Reflect(TypeBuilder<Traffic>& t);
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  // Switches every waypoint on again (run 3 s after a lap closes).
  void active();
};

}  // namespace tw
