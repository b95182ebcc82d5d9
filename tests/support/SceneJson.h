#pragma once
// Builders for the scene documents a test loads: objects, components and the scene around them,
// in the form the scene loader reads.

#include <string>
#include <utility>

#include "platform/runtime/TypeRegistry.h"

namespace tw::test {

// An object named `name` holding `components` and `children`, active unless told otherwise.
inline Json Obj(const std::string& name, Json components = Json::array(), Json children = Json::array(),
                bool active = true) {
  return Json{
      {"name", name}, {"active", active}, {"components", std::move(components)}, {"children", std::move(children)}};
}

// A component of the registered `type` with the `fields` it is given.
inline Json Comp(const std::string& type, Json fields = Json::object()) {
  return Json{{"type", type}, {"fields", std::move(fields)}};
}

// A BoxCollider component of `size` metres, a trigger when `trigger`.
inline Json Box(Json size, bool trigger) {
  return Json{{"type", "BoxCollider"}, {"fields", {{"size", std::move(size)}, {"isTrigger", trigger}}}};
}

// A scene of the top-level `objects`.
inline Json SceneOf(Json objects) { return Json{{"objects", std::move(objects)}}; }

}  // namespace tw::test
