#pragma once
// One call an event makes, written in scene data: a method by name on a component of an object,
// with an optional argument. {"target": "Canvas/Menu", "component": "MainMenu", "method": "Play", "argument": 3}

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
  Ref<GameObject> target;  // the object whose component receives the call
  std::string component;   // registered type name
  std::string method;      // method name; called with the argument when it is not null
  Json argument;           // null for a method without parameters

  // Runs the call inside the engine's handler guard. False (logged) when the target is gone, the
  // component or method is missing, or the call raised.
  bool Invoke(Engine& engine) const;

  static void Describe(RecordFields<PersistentCall>& f) {
    f.Field("target", &PersistentCall::target)
        .Field("component", &PersistentCall::component)
        .Field("method", &PersistentCall::method)
        .Field("argument", &PersistentCall::argument);
  }
};

}  // namespace tw
