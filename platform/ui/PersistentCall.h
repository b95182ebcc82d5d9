#pragma once
// One call an event makes, written in scene data: a method by name on a component of an object,
// with an optional argument. {"target": "Canvas/Menu", "component": "MainMenu", "method": "Play", "argument": 3}
// Written without a target it reaches the component of that type in the loaded scenes, those of an
// earlier scene kept across loads included (a service): {"component": "ShowAdsController", "method": ...}

#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/TypeRegistry.h"

namespace tw {

// A raw JSON value as a field: any shape is kept as written.
template <>
struct FieldCodec<Json> {
  static constexpr FieldKind kKind = FieldKind::Text;
  static Json Encode(const Json& v) { return v; }
  static void Decode(const Json& j, Json& out, RefResolver*) { out = j; }
};

class Engine;

struct PersistentCall {
  Ref<GameObject> target;  // the object whose component receives the call; none: see above
  std::string component;   // registered type name
  std::string method;      // method name; called with the argument when it is not null
  Json argument;           // null for a method without parameters

  // Runs the call inside the engine's handler guard. False (logged) when the target is gone (or,
  // without one, no such component is loaded), the component or method is missing, or the call raised.
  bool Invoke(Engine& engine) const;

  static void Describe(RecordFields<PersistentCall>& f) {
    f.Field("target", &PersistentCall::target)
        .Field("component", &PersistentCall::component)
        .Field("method", &PersistentCall::method)
        .Field("argument", &PersistentCall::argument);
  }
};

}  // namespace tw
