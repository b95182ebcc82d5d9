#pragma once
// Where the farm components find the parts they name (the seat "FarmerChild", the exhaust
// "smoke", the hitch "toolchild", the drill's "particaldrop", the nozzles' "particalWater", the
// dust tagged "dust"): inside the machine the lookup starts from first, and only then in the
// loaded scenes. The driven machine tagged "Player" is only ever the one carrying the part. A
// level may then hold several machines, and the docked boat's own "Player" hull, without one
// machine reading another's parts or speed. Main thread only.

#include <string_view>
#include <vector>

#include "platform/runtime/Engine.h"

namespace tw {

class Component;
class Rigidbody;

class MachineLookup {
 public:
  // The machine an object belongs to: the outermost object at or above it carrying a Rigidbody (a
  // hitched tool's is the tractor); the object itself when none does.
  static GameObject& MachineOf(GameObject& object);
  // The active object of that name inside `machine` (itself included), else in the loaded scenes.
  static GameObject* Named(GameObject& machine, std::string_view name);
  // The active object with that tag inside `machine`, else in the loaded scenes.
  static GameObject* Tagged(GameObject& machine, std::string_view tag);
  // The body of the driven machine that carries `part`: the nearest object tagged "Player" at or
  // above it holding a Rigidbody; none for a part no driven machine carries (a tool left lying).
  static Rigidbody* PlayerBody(GameObject& part);
  // The components of `machine` that are its own scripts: every component but the engine's
  // parts (bodies, colliders, renderers, cameras, lights, audio, animators, particles, markers).
  static std::vector<Component*> Scripts(GameObject& machine);
};

}  // namespace tw
